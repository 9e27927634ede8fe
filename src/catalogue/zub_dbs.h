#pragma once

// The catalogue reads: the fixed combinations of keys and database operations
// that the catalogue windows need again and again.
//
// TZubDbs is abstract: the program creates TZubDbsExe (zub_dbs_exe.h), which
// plugs in the database front.

#include "catalogue/zub_dbs_base.h"

class TZubDbs : public TZubDbsBase
{
    Q_OBJECT

public:
    ~TZubDbs() override;

protected:
    explicit TZubDbs(QObject *owner = nullptr);
};
