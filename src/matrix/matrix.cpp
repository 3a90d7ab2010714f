// Construction, creation, element setting, assignment and destruction.
#include "Velkora.h"
#include "core/storage.h"

using velkora::ObtainStorage;
using velkora::ReleaseStorage;

CMatrix::CMatrix() : m_pData(nullptr), m_nCols(0), m_nRows(0), m_bOwner(false) {}

CMatrix::CMatrix(int nCols, int nRows, bool bOwner)
    : m_pData(ObtainStorage(nCols, nRows)),
      m_nCols(nCols),
      m_nRows(nRows),
      m_bOwner(bOwner) {}

CMatrix::~CMatrix() {
    if (m_bOwner && m_pData != nullptr) {
        ReleaseStorage(m_pData, m_nRows);
    }
}

void CMatrix::Create(int nCols, int nRows, bool bOwner) {
    // A failure leaves the matrix holding nothing rather than a half-built
    // table; the earlier storage is not this call's to release.
    m_pData = nullptr;
    m_pData = ObtainStorage(nCols, nRows);
    m_nCols = nCols;
    m_nRows = nRows;
    m_bOwner = bOwner;
}

void CMatrix::Init(int nCol, int nRow, double value) { m_pData[nRow][nCol] = value; }

CMatrix& CMatrix::operator=(const CMatrix& source) {
    if (this == &source) {
        return *this;
    }
    if (source.m_bOwner && source.m_pData != nullptr) {
        // An owner keeps its storage: copy the elements, so one storage never
        // has two owners. Everything is obtained before this matrix changes.
        double** copy = ObtainStorage(source.m_nCols, source.m_nRows);
        velkora::CopyRows(copy, source.m_pData, source.m_nRows, source.m_nCols);
        m_pData = copy;
    } else {
        m_pData = source.m_pData;
    }
    m_nCols = source.m_nCols;
    m_nRows = source.m_nRows;
    m_bOwner = true;
    return *this;
}
