/*
 * Wraps a paytable: frees it when owned, looks up symbol names, and passes the class tests on to
 * the inline functions, with a fixed answer when there is no table.
 */
#include "slot/Paytable.h"

#include <cstdlib>
#include <cstring>

CMobPaytable::CMobPaytable(sMobPaytableData* pData, bool bOwned) : m_bOwned(bOwned ? 1 : 0), m_pData(pData) {}

CMobPaytable::~CMobPaytable() {
    if (m_bOwned && m_pData) {
        // The name pointers live inside the table, so they are freed first.
        for (char* name : m_pData->pSymbolName) std::free(name);
        delete m_pData;
    }
    m_pData = nullptr;
}

int CMobPaytable::SymbolNameToNumber(const char* szName) const {
    if (!m_pData || !szName) return 0;
    for (int i = 0; i < 32; ++i) {
        const char* name = m_pData->pSymbolName[i];
        if (name && std::strcmp(name, szName) == 0) return i + 1;
    }
    return 0;
}

bool CMobPaytable::IsSymbolWild(int nSymbol) const {
    return m_pData && MobIsSymbolWild(*m_pData, nSymbol);
}

bool CMobPaytable::IsSymbolAnyBar(int nSymbol) const {
    return m_pData && MobIsSymbolAnyBar(*m_pData, nSymbol);
}

bool CMobPaytable::IsWildValid(int nSymbol) const {
    return !m_pData || MobIsWildValid(*m_pData, nSymbol);
}
