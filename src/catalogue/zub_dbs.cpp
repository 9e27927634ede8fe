#include "catalogue/zub_dbs.h"

TZubDbs::TZubDbs(QObject *owner)
    : TZubDbsBase(owner)
{
}

TZubDbs::~TZubDbs() = default;

#include "moc_zub_dbs.cpp"
