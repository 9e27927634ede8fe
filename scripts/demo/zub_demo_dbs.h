#pragma once

// The database object the generator writes through: the program's database
// object over the database front, which creates the configured driver.

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_nat.h"

class TDemoDbs : public TZubDbsBase
{
public:
    TDemoDbs() { SetFront(std::make_unique<TZubDbsNat>()); }
};
