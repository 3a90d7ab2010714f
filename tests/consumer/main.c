/* Solves a small system and fits a line with an installed velkora_c, from
   C; prints "consumer ok" when everything comes out right. */
#include <stdio.h>

#include "velkora_c.h"

int main(void) {
    const double a[4] = {1, 2, 1, 1}, b[2] = {4, 3}, x[3] = {0, 1, 2}, y[3] = {1, 3, 5};
    double solution[2], coef[2], value;
    if (velkora_solve(2, a, b, solution) != VELKORA_OK || solution[0] != 2.0 || solution[1] != 1.0) return 1;
    if (velkora_polyfit(3, x, y, 1, coef) != VELKORA_OK || velkora_polyval(1, coef, 10.0, &value) != VELKORA_OK ||
        value < 20.999 || value > 21.001) {
        return 1;
    }
    puts("consumer ok");
    return 0;
}
