// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the Velkora developers
//
// Velkora: dense matrices of doubles, Gaussian elimination and polynomial fits.
//
// One class, CMatrix, and three free functions. Every result is computed in a
// fixed order of double operations, so the same inputs give the same bits on
// every build of the library, whatever floating-point state the caller has
// set (rounding mode, flush-to-zero, denormals-are-zero, unmasked
// exceptions): each call computes in the standard state and gives the
// caller's control state back.
//
// Storage and the hand-over rule
//   A matrix keeps a row table (m_pData) of m_nRows pointers, each to a
//   separately obtained row of m_nCols doubles. The matrix whose m_bOwner is
//   true releases that storage when it is destroyed. Every operation that
//   yields a matrix (the operators and Transp) returns it NOT owning its
//   storage; assign it to a matrix to keep it:
//
//       CMatrix sum;          // empty, owns nothing
//       sum = a + b;          // sum adopts the new storage and owns it
//                             // the temporary releases nothing
//
//   A result that is never assigned is never released. Assignment does not
//   release what its target held before: assign to empty matrices.
//
// Failures
//   The only exception is the allocation failure: a thrown char* pointing to
//   the library's one static text "There is no memory !!!". Catch it as
//   char* or const char*. Numerical failure is a value (Det gives 0.0, Gauss
//   and Mnkm give null; below). Nothing validates dimensions, indices or
//   array lengths: those are the caller's limits.
//
// The pivot rule and the zero threshold
//   Det and Gauss eliminate with the same pivot rule. At step s, the row
//   search takes, in row s, the column from s on of the largest absolute
//   value (the leftmost of equals); the column search then takes, in that
//   column, the uppermost row from s on whose absolute value is strictly
//   greater than every one above it, row s first (so row s stays on a tie).
//   The pivot is brought to (s, s) by rotating the columns, then the rows.
//   A NaN never wins a search. Rang pivots completely: at step s the
//   largest absolute value in the whole remaining block, the first in row
//   order of equals.
//   A pivot is usable only when its absolute value is greater than 1e-10:
//   an absolute test, not scaled to the matrix, so diag(1e-11, 1e-11) is
//   singular and a badly conditioned matrix with large entries is not; a
//   NaN pivot is never usable, an infinite one is. What it decides:
//     Det    0.0 at the first unusable pivot before the last. The last one
//            is not tested: a matrix singular only there gives the product
//            of the other pivots and a last one that is rounding error, a
//            value of any magnitude, not a tiny or zero one (a 321 x 321
//            random matrix whose last row is the sum of two others gives
//            one of order 1e240). Gauss and Rang tell a singular matrix.
//     Gauss  null at the first unusable pivot, the last one included.
//     Rang   the number of usable pivots (0 for a zero matrix).
//     Mnkm   null when its normal equations meet an unusable pivot.
#ifndef VELKORA_H
#define VELKORA_H

#if defined(VELKORA_NO_EXPORTS)
   // The library built into another module (velkora_c), which exports none
   // of these names.
#  define VELKORA_API
#elif defined(_WIN32)
#  if defined(VELKORA_BUILDING)
#    define VELKORA_API __declspec(dllexport)
#  else
#    define VELKORA_API __declspec(dllimport)
#  endif
#else
#  define VELKORA_API __attribute__((visibility("default")))
#endif

namespace velkora {
struct UnknownSlot;  // the solver's record of one unknown, internal
}  // namespace velkora

class CMatrix {
public:
    double** m_pData;  // row table: m_nRows pointers to rows; null when empty
    int m_nCols;       // doubles in every row
    int m_nRows;       // entries of the row table
    bool m_bOwner;     // true: the destructor releases the storage

    // An empty matrix: m_pData null, dimensions 0, owning nothing. Becomes a
    // matrix by Create or by being assigned a result.
    VELKORA_API CMatrix();

    // A matrix of nCols columns and nRows rows: one row table, then rows 0,
    // 1, ... of nCols doubles each (nRows + 1 blocks; with no columns the
    // row table alone). Elements are not cleared. bOwner true: this matrix
    // releases the storage when destroyed; false: nobody does unless another
    // matrix adopts it.
    // Limits: nCols, nRows >= 0.
    // Failure: the allocation failure, after giving back what was obtained;
    // at once, before anything is obtained, when the whole storage does not
    // fit in what the process has left of physical memory plus swap, of its
    // address-space and data-segment limits, or of the limits of its memory
    // cgroups (checked for matrices above 64 MiB; docs/guide.md).
    VELKORA_API CMatrix(int nCols, int nRows, bool bOwner);

    // From a result (a matrix that does not own its storage): copies the four
    // fields, so this matrix refers to the same storage and does not own it.
    // From an owning matrix: an independent, owning copy of its elements, so
    // one storage never has two owners (may throw the allocation failure).
    CMatrix(const CMatrix& other)
        : m_pData(other.m_pData), m_nCols(other.m_nCols),
          m_nRows(other.m_nRows), m_bOwner(other.m_bOwner) {
        if (m_bOwner && m_pData != nullptr) {
            m_pData = nullptr;
            m_bOwner = false;
            *this = other;
        }
    }

    // When this matrix owns its storage: releases rows 0 .. m_nRows-1, then
    // the row table. Otherwise releases nothing.
    VELKORA_API ~CMatrix();

    // The sized constructor's work on an existing matrix: new storage, all
    // four fields set. What the matrix held before is neither looked at nor
    // released, so use it on empty matrices.
    // Failure: the allocation failure; the matrix then holds nothing
    // (m_pData null) and whatever was obtained has been given back.
    VELKORA_API void Create(int nCols, int nRows, bool bOwner);

    // Stores value, unchanged, as the element in column nCol of row nRow.
    // Limits: 0 <= nCol < m_nCols, 0 <= nRow < m_nRows.
    VELKORA_API void Init(int nCol, int nRow, double value);

    // Reads the element in column nCol of row nRow (the order of Init).
    double Get(int nCol, int nRow) { return m_pData[nRow][nCol]; }

    // From a result: this matrix adopts its storage and dimensions and
    // becomes the owner; the source keeps its fields (and does not own). From
    // an owning matrix: this matrix gets an owning copy of its elements.
    // Self-assignment changes nothing. What this matrix held before is NOT
    // released: assign to empty matrices.
    // Returns this matrix. Failure (owning source only): the allocation
    // failure, this matrix unchanged.
    VELKORA_API CMatrix& operator=(const CMatrix& source);

    // The operators and Transp return a new matrix that does NOT own its
    // storage: assign it to a matrix to keep it (m = a + b;). A result never
    // assigned is never released, so do not chain them (a * b * c leaks
    // a * b). Operands are only read; each result is new storage. Failure:
    // the allocation failure, nothing produced, nothing left allocated.

    // Element-wise sum and difference, m_nRows x m_nCols. Limits: other has
    // at least as many rows and columns; its surplus is ignored.
    VELKORA_API CMatrix operator+(const CMatrix& other);
    VELKORA_API CMatrix operator-(const CMatrix& other);

    // Matrix product, m_nRows x other.m_nCols: element (i, j) is the sum of
    // this(i, k) * other(k, j) for k ascending from 0.0, rounded after every
    // term. A left factor with no columns gives zeros.
    // Limits: other has at least m_nCols rows.
    VELKORA_API CMatrix operator*(const CMatrix& other);

    // scalar * element, m_nRows x m_nCols.
    VELKORA_API CMatrix operator*(double scalar);

    // Matrix times vector: a one-column matrix (not an array) of m_nRows
    // rows; row i sums this(i, k) * vector[k] for k ascending from 0.0.
    // Limits: vector holds at least m_nCols values.
    VELKORA_API CMatrix operator*(const double* vector);

    // True when every element of this matrix equals the element of other at
    // the same position, compared as doubles (0.0 equals -0.0, a NaN equals
    // nothing); stops at the first difference. Dimensions are not compared:
    // a matrix with no rows or columns equals anything. Never fails.
    // Limits: other has at least as many rows and columns.
    VELKORA_API bool operator==(const CMatrix& other);

    // The transpose, m_nCols x m_nRows, every element copied bit for bit
    // (signed zeros and NaN payloads unchanged). Not owning, as above.
    VELKORA_API CMatrix Transp();

    // The determinant, by Gaussian elimination with the pivot rule (above) on
    // a working copy; this matrix is not changed. Returns 0.0 at the first
    // unusable pivot; the last one is not tested (above). An order-0 matrix
    // gives 1.0. Hazards: large entries overflow to infinity; to decide
    // whether a matrix is singular, Gauss or Rang say it directly.
    // Limits: square, with storage. Failure: the allocation failure.
    VELKORA_API double Det();

    // The rank: the number of usable pivots (above) in Gaussian elimination
    // with complete pivoting on a working copy. Any
    // shape (no rows or no columns: 0); this matrix is not changed.
    // Failure: the allocation failure.
    VELKORA_API int Rang();

    // Solves the square system (this) x = column 0 of rhs by Gaussian
    // elimination with the pivot rule (above). In place: this matrix and
    // column 0 of rhs are overwritten by the eliminated system (keep copies
    // if you need them); other columns of rhs are left alone.
    // Returns solution, holding the unknowns in the order of this matrix's
    // columns. Returns null, with solution untouched, at an unusable pivot,
    // the last one included (above).
    // A 0 x 0 system returns solution untouched.
    // Limits: square; rhs has at least m_nRows rows; solution holds m_nCols
    // doubles. Failure: the allocation failure, before anything is changed.
    VELKORA_API double* Gauss(CMatrix& rhs, double* solution);

    // Fills this matrix as the table of descending powers of values: row i
    // is values[i]^(m_nCols-1), ..., values[i], 1.0, each power the value
    // times the next lower one, rounded at every step. Changes no field.
    // Limits: the matrix has storage; values holds m_nRows doubles.
    VELKORA_API void Form(double* values);

private:
    // One step s of an elimination on the n x n table *table, n = m_nRows:
    // brings the pivot to (s, s) by a column rotation, then a row rotation,
    // carrying rhs entries with the rows and slots with the columns (either
    // may be null). Returns a + idx (the column and row the pivot came from)
    // when the pivot is usable (above), else -1.
    int Pivot(double*** table, int s, CMatrix* rhs, velkora::UnknownSlot* slots);
};

// Least-squares polynomial of degree m through n points, by the normal
// equations (P^T P) c = P^T y with P the table of descending powers of the
// abscissas; no scaling or centring, so keep abscissas near order one for
// high degrees. points[0] holds the n ordinates, points[1] the n abscissas.
// Returns coefficients, holding the m+1 coefficients highest power first (the
// layout Gorner reads). Returns null, with coefficients untouched, when the
// normal equations are singular (fewer than m+1 distinct abscissas, or an
// unusable pivot, as the zero threshold above says). Everything is read before anything is
// written, so coefficients may be one of the input arrays.
// Limits: m >= 0, n >= m+1, both arrays hold n values, coefficients holds
// m+1. Failure: the allocation failure, coefficients untouched.
VELKORA_API double* Mnkm(int n, int m, double** const points,
                         double* coefficients);

// Horner's scheme: coefficients[0] x^n + ... + coefficients[n], computed as
// s = s * x + coefficients[k] for k = 0 .. n from s = 0.0 (so an infinite or
// NaN x gives NaN even for a constant). A degree n < 0 gives 0.0 and reads
// nothing. Limits: coefficients holds n+1 doubles. Never fails.
VELKORA_API double Gorner(double* coefficients, double x, int n);

// The nearest int, halves toward zero (2.5 -> 2, -2.5 -> -2, 2.6 -> 3).
// Values beyond the int range and infinities saturate to INT_MAX or INT_MIN;
// NaN gives 0. Never fails.
VELKORA_API int Round(double x);

#endif  // VELKORA_H
