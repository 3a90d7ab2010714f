// The pivot rule's row searches, and the column search of a column by
// place.
#include "elimination/pivot.h"

#include "kernels/kernels.h"

namespace velkora {

int RowSearch(const double* row, const int* at, int s, int n, double& largest) {
    largest = 0.0;
    int pivotColumn = s;
    for (int c = s; c < n; ++c) {
        if (Displaces(row[at != nullptr ? at[c] : c], largest)) pivotColumn = c;
    }
    return pivotColumn;
}

int RowSearchInPlace(const double* row, const int* at, int s, int n, double& largest) {
    return RowSearchAmong(row, at, s, s, n, largest);
}

int RowSearchAmong(const double* row, const int* at, int s, int from, int n, double& largest) {
    if (n - s < kVectorSearchWidth) return RowSearch(row, at, s, n, largest);
    largest = kernels::Best().largestAbs(row, from, n);
    if (!(largest > 0.0)) return s;
    return LeftmostOf(row, [at](int c) { return at != nullptr ? at[c] : c; }, s, largest);
}

int SearchColumnByPlace(const double* column, int count, const int* place, int from, int to,
                        double largest) {
    const double most = kernels::Best().largestAbs(column, 0, count);
    if (!(most > largest)) return from;
    for (int r = from; r < to; ++r) {
        if (std::fabs(column[place[r]]) == most) return r;
    }
    return from;  // not reached: the largest value is some position's
}

}  // namespace velkora
