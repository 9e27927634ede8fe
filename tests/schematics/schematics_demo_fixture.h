#pragma once

// The demo catalogue (two schematics below the structure node "EDOCU") in
// H2 for the schematic tests: each test opens a copy of its own with German
// data texts.

#include "zub_demo_h2.h"

#include <gtest/gtest.h>

namespace schematicstest
{

class DemoCatalogueTest : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override { ASSERT_TRUE(demo.Open({ .Language = QStringLiteral("DE") })); }
};

} // namespace schematicstest
