// The row update that every elimination here shares.
#ifndef VELKORA_SRC_ELIMINATION_ROW_UPDATE_H
#define VELKORA_SRC_ELIMINATION_ROW_UPDATE_H

namespace velkora {

// row[l] = row[l] - factor * pivotRow[l] for l = from .. to-1, each element a
// separate multiply and subtract.
inline void SubtractMultiple(double* row, const double* pivotRow, double factor,
                             int from, int to) {
    for (int l = from; l < to; ++l) {
        row[l] = row[l] - factor * pivotRow[l];
    }
}

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_ROW_UPDATE_H
