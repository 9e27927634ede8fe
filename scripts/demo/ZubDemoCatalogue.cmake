# The demo catalogue as a test fixture.
#
#   zub_test_uses_demo_catalogue(TARGET)
#       The test gets ZUB_DEMO_CATALOGUE, the folder of the small demo
#       catalogue the build writes (its project file is Demo.qkk), and is
#       built after it. Tests that write to the catalogue copy it first
#       (tests/demo/zub_demo_fixture.h: CopyDemoCatalogue).

set(ZUB_DEMO_CATALOGUE_DIR "${PROJECT_BINARY_DIR}/demo/catalogue")

function(zub_test_uses_demo_catalogue target)
    zub_test_path(${target} ZUB_DEMO_CATALOGUE "${ZUB_DEMO_CATALOGUE_DIR}")
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/demo")
    add_dependencies(${target} zub_demo_catalogue_fixture)
endfunction()
