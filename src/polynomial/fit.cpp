// The least-squares polynomial of degree m through n points by the normal
// equations: P is the n x (m+1) table of descending powers of the abscissas,
// the system (P^T P) c = P^T y is solved by Gauss, and c comes out highest
// power first (unknown j belongs to column j, the power m - j).
//
// The four matrices are created in the order normal matrix, right-hand side,
// table, transpose, and destroyed in reverse, also when the allocation
// failure passes through.
#include "Velkora.h"

double* Mnkm(int n, int m, double** const points, double* coefficients) {
    CMatrix normal;
    CMatrix rhs;
    CMatrix table(m + 1, n, true);
    CMatrix transposed;

    table.Form(points[1]);
    transposed = table.Transp();
    normal = transposed * table;
    rhs = transposed * points[0];

    // Both inputs have been read in full: coefficients may alias them.
    return normal.Gauss(rhs, coefficients);
}
