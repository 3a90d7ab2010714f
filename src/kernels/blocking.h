// How a form of the kernels blocks a product or an elimination update for
// the caches and the registers, as BLIS holds its MR, NR, KC, MC and NC per
// configuration. Each form has its own, on its line of kernels/forms.def; a
// tile's columns are its vectors, so they differ in doubles between forms
// whose tiles have the same vectors. No blocking changes any element's order
// of terms, only which elements are computed side by side.
#ifndef VELKORA_SRC_KERNELS_BLOCKING_H
#define VELKORA_SRC_KERNELS_BLOCKING_H

namespace velkora {
namespace kernels {

struct Blocking {
    // Terms are taken in chunks of this many values of k, every element
    // continuing its sum from one chunk to the next, so that it still takes
    // its terms in ascending order.
    int chunk;
    // A register tile: tileRows rows by tileVectors vectors of
    // accumulators (up to 16 rows).
    int tileRows;
    int tileVectors;
    // Rows per block: the block's chunk of the packed left factor is read by
    // every micro-panel of the right factor.
    int rowBlock;
    // Columns per block: the packed chunk of the right factor for them is
    // read by every block of rows.
    int colBlock;
};

}  // namespace kernels
}  // namespace velkora

#endif  // VELKORA_SRC_KERNELS_BLOCKING_H
