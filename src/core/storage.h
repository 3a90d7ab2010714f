// Obtaining and giving back the storage of one matrix: a row table of nRows
// pointers, then rows 0, 1, ... of nCols doubles each, one block per row
// (rows of no columns all point at EmptyRow, which is no block).
#ifndef VELKORA_SRC_CORE_STORAGE_H
#define VELKORA_SRC_CORE_STORAGE_H

namespace velkora {

// The new row table, its rows obtained in ascending order; elements are not
// cleared. Throws the allocation failure before requesting anything when the
// whole storage cannot fit in what the process can still get (StorageFits); on
// exhaustion gives back everything obtained so far, then throws it.
double** ObtainStorage(int nCols, int nRows);

// Gives back rows 0 .. nRows-1 in ascending order, then the table.
void ReleaseStorage(double** table, int nRows) noexcept;

// Copies the first cols doubles of rows 0 .. rows-1 of from into the rows of
// to, bit for bit (a working copy, or the elements of an owning copy).
void CopyRows(double* const* to, const double* const* from, int rows, int cols) noexcept;

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_STORAGE_H
