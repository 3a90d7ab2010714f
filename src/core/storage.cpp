/*
 * Builds, frees and copies a matrix held as a table of row pointers, where each row with columns
 * is its own heap block and rows without columns share one marker that release must skip.
 */
#include "core/storage.h"

#include <cstring>

#include "core/allocator.h"
#include "core/empty_row.h"
#include "core/failure.h"
#include "core/memory_limit.h"

namespace velkora {

double** ObtainStorage(int nCols, int nRows) {
    // A negative dimension converts to a size that cannot be obtained.
    auto rows = static_cast<std::size_t>(static_cast<long long>(nRows));
    auto cols = static_cast<std::size_t>(static_cast<long long>(nCols));
    if (!StorageFits(rows, cols)) {
        ThrowNoMemory();
    }
    auto* table = static_cast<double**>(Obtain(rows, sizeof(double*)));
    if (table == nullptr) {
        ThrowNoMemory();
    }
    for (int i = 0; i < nRows; ++i) {
        table[i] = cols == 0 ? EmptyRow() : static_cast<double*>(Obtain(cols, sizeof(double)));
        if (table[i] == nullptr) {
            // Passing i frees just the rows already stored: a failure at i = 2 gives back rows 0
            // and 1, then the table, and leaves the unset entries unread.
            ReleaseStorage(table, i);
            ThrowNoMemory();
        }
    }
    return table;
}

void ReleaseStorage(double** table, int nRows) noexcept {
    for (int i = 0; i < nRows; ++i) {
        if (table[i] != EmptyRow()) Release(table[i]);
    }
    Release(table);
}

void CopyRows(double* const* to, const double* const* from, int rows, int cols) noexcept {
    // A negative cols would otherwise become a huge memcpy length.
    if (cols <= 0) return;  // rows of no columns may all be one marker
    for (int i = 0; i < rows; ++i) {
        std::memcpy(to[i], from[i], static_cast<std::size_t>(cols) * sizeof(double));
    }
}

}  // namespace velkora
