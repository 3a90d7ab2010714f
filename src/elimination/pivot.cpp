// The pivot rule's row search.
#include "elimination/pivot.h"

namespace velkora {

int RowSearch(const double* row, const int* at, int s, int n, double& largest) {
    largest = 0.0;
    int pivotColumn = s;
    for (int c = s; c < n; ++c) {
        if (Displaces(row[at != nullptr ? at[c] : c], largest)) pivotColumn = c;
    }
    return pivotColumn;
}

}  // namespace velkora
