// Velkora: dense matrices of doubles, Gaussian elimination and polynomial fits.
//
// One class, CMatrix, and three free functions. Every result is computed in a
// fixed order of double operations, so the same inputs give the same bits on
// every build of the library.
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
//   and Mnkm give null). Nothing validates dimensions, indices or array
//   lengths: those are the caller's limits.
#ifndef VELKORA_H
#define VELKORA_H

#if defined(_WIN32)
#  if defined(VELKORA_BUILDING)
#    define VELKORA_API __declspec(dllexport)
#  else
#    define VELKORA_API __declspec(dllimport)
#  endif
#else
#  define VELKORA_API __attribute__((visibility("default")))
#endif

struct UnknownSlot;

class CMatrix {
public:
    double** m_pData;  // row table, null when the matrix holds nothing
    int m_nCols;       // doubles in every row
    int m_nRows;       // entries of the row table
    bool m_bOwner;     // true: the destructor releases the storage

    // An empty matrix: m_pData null, no dimensions, owning nothing.
    VELKORA_API CMatrix();

    // Obtains a matrix of nCols columns and nRows rows (one row table, then
    // rows 0, 1, ... in order); the elements are not cleared. bOwner decides
    // whether this matrix releases the storage. Throws the allocation failure,
    // having given back whatever it had obtained.
    VELKORA_API CMatrix(int nCols, int nRows, bool bOwner);

    // Copy construction from a result (not owning) copies the four fields and
    // so refers to the same storage. From an owning matrix it makes an
    // independent, owning copy of the elements, so one storage never has two
    // owners.
    CMatrix(const CMatrix& other)
        : m_pData(other.m_pData), m_nCols(other.m_nCols),
          m_nRows(other.m_nRows), m_bOwner(other.m_bOwner) {
        if (m_bOwner && m_pData != nullptr) {
            m_pData = nullptr;
            m_bOwner = false;
            *this = other;
        }
    }

    // Releases rows 0 .. m_nRows-1, then the row table, when this matrix owns
    // its storage; otherwise releases nothing.
    VELKORA_API ~CMatrix();

    // Does the sized constructor's work on this matrix. What it held before is
    // neither looked at nor released. On the allocation failure the matrix is
    // left holding nothing (m_pData null) and the failure is thrown.
    VELKORA_API void Create(int nCols, int nRows, bool bOwner);

    // Stores value as the element in column nCol of row nRow.
    VELKORA_API void Init(int nCol, int nRow, double value);

    // Reads the element in column nCol of row nRow (the same order as Init).
    double Get(int nCol, int nRow) { return m_pData[nRow][nCol]; }

    // From a result (not owning): this matrix adopts its storage and
    // dimensions and becomes the owner; the source keeps its fields. From an
    // owning matrix: this matrix receives an owning copy of its elements
    // (may throw the allocation failure, leaving this matrix as it was).
    // Self-assignment changes nothing. What this matrix held before is not
    // released.
    VELKORA_API CMatrix& operator=(const CMatrix& source);

    // Element-wise sum and difference over this matrix's shape. The operand
    // needs at least as many rows and columns; its surplus is ignored.
    VELKORA_API CMatrix operator+(const CMatrix& other);
    VELKORA_API CMatrix operator-(const CMatrix& other);

    // Matrix product: m_nRows x other.m_nCols; element (i, j) sums
    // this(i, k) * other(k, j) from 0.0 in ascending k. The right factor needs
    // at least m_nCols rows.
    VELKORA_API CMatrix operator*(const CMatrix& other);

    // Every element times the scalar.
    VELKORA_API CMatrix operator*(double scalar);

    // Matrix times vector: a one-column matrix of m_nRows rows; row i sums
    // this(i, k) * vector[k] from 0.0 in ascending k. The vector needs at least
    // m_nCols values.
    VELKORA_API CMatrix operator*(const double* vector);

    // True when every element of this matrix equals the element of other at
    // the same position (0.0 equals -0.0; a NaN equals nothing). Only this
    // matrix's shape is compared; other must be at least as large.
    VELKORA_API bool operator==(const CMatrix& other);

    // The transpose: m_nCols rows of m_nRows columns, every element copied bit
    // for bit (signed zeros and NaN payloads unchanged).
    VELKORA_API CMatrix Transp();

    // The determinant of a square matrix with storage, by Gaussian elimination
    // with the library's pivot rule on a working copy; this matrix is not
    // changed. Returns 0.0 as soon as a pivot's absolute value is not greater
    // than 1e-10 (the threshold is absolute, not scaled to the matrix). The
    // last diagonal element enters the product untested; the order-0
    // determinant is 1.0. The product may overflow to an infinity for large
    // entries. Throws the allocation failure.
    VELKORA_API double Det();

    // The rank: the number of pivots whose absolute value is greater than
    // 1e-10 in Gaussian elimination with complete pivoting on a working copy.
    // Any shape; this matrix is not changed. Throws the allocation failure.
    VELKORA_API int Rang();

    // Solves the square system (this) x = rhs column 0 in place: both this
    // matrix and rhs are overwritten by the eliminated system. On success the
    // n unknowns, in the order of this matrix's columns, go into solution,
    // which is returned. When a pivot, the last diagonal element included, is
    // not greater than 1e-10 in absolute value, returns null and leaves
    // solution untouched. Throws the allocation failure (solution untouched).
    VELKORA_API double* Gauss(CMatrix& rhs, double* solution);

    // Fills this matrix (with storage) as the table of descending powers of
    // values: row i holds values[i]^(m_nCols-1), ..., values[i], 1.0, each
    // power the value times the next lower one. values needs m_nRows entries.
    VELKORA_API void Form(double* values);

private:
    // One step s of an elimination on the n x n table *table (n = m_nRows):
    // brings the pivot to (s, s) by a column rotation, then a row rotation,
    // carrying rhs entries with the rows and slots with the columns (either
    // may be null). Returns a + idx (columns and rows it came from) when the
    // pivot's absolute value is greater than 1e-10, else -1.
    int Pivot(double*** table, int s, CMatrix* rhs, UnknownSlot* slots);

    friend class CMatrixInternals;
};

// Least-squares polynomial of degree m through n points by the normal
// equations. points[0] holds the n ordinates, points[1] the n abscissas.
// On success writes the m+1 coefficients, highest power first, into
// coefficients and returns it; on a singular normal system returns null and
// leaves coefficients as it was. The inputs are read in full before anything
// is written, so coefficients may alias either of them. Needs m >= 0 and
// n >= m+1. Throws the allocation failure (coefficients untouched).
VELKORA_API double* Mnkm(int n, int m, double** const points,
                         double* coefficients);

// Horner's scheme: coefficients[0] x^n + ... + coefficients[n], starting from
// 0.0 and multiplying before adding at every step. Degree n < 0 gives 0.0
// and reads nothing.
VELKORA_API double Gorner(double* coefficients, double x, int n);

// The nearest int, halves toward zero (2.5 -> 2, -2.5 -> -2). Values beyond
// the int range, and infinities, give INT_MAX or INT_MIN; NaN gives 0.
VELKORA_API int Round(double x);

#endif  // VELKORA_H
