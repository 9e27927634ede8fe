#pragma once

// One batch of changes of a configuration, ended also when the work inside
// raises.

#include "config/zub_config.h"

class TQuotationConfigBatch
{
public:
    explicit TQuotationConfigBatch(TZubConfig &config)
        : m_config(config)
    {
        m_config.BeginUpdate();
    }
    ~TQuotationConfigBatch() { m_config.EndUpdate(); }
    TQuotationConfigBatch(const TQuotationConfigBatch &) = delete;
    TQuotationConfigBatch &operator=(const TQuotationConfigBatch &) = delete;

private:
    TZubConfig &m_config;
};
