// How every form of the kernels blocks a product or an elimination update
// for the caches and the registers. The same for all forms; a tile's columns
// are its vectors, so they differ in doubles.
#ifndef VELKORA_SRC_KERNELS_BLOCKING_H
#define VELKORA_SRC_KERNELS_BLOCKING_H

namespace velkora {
namespace kernels {

// Terms are taken in chunks of kChunk values of k, every element continuing
// its sum from one chunk to the next, so that it still takes its terms in
// ascending order. A chunk of a packed micro-panel of the right factor
// (kChunk x kTileCols doubles, 16 KiB for AVX2) stays in the first-level
// cache while the tiles of a block of rows pass over it.
constexpr int kChunk = 256;

// A register tile: kTileRows rows by kTileVectors vectors. 6 x 2 vectors of
// accumulators, two vectors of the right factor and one broadcast left value
// use 15 of the 16 vector registers.
constexpr int kTileRows = 6;
constexpr int kTileVectors = 2;

// Rows per block: a block's chunk of the packed left factor (96 x kChunk
// doubles, 192 KiB) stays in the second-level cache (512 KiB on Zen 3) while
// every micro-panel of the right factor passes over it.
constexpr int kRowBlock = 96;

// Columns per block: the packed chunk of the right factor for them (kChunk x
// 512 doubles, 1 MiB) stays in the third-level cache while every block of
// rows passes over it.
constexpr int kColBlock = 512;

}  // namespace kernels
}  // namespace velkora

#endif  // VELKORA_SRC_KERNELS_BLOCKING_H
