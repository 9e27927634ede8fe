// The program: everything it does is in the app libraries.

#include "app/widgets/zub_program_entry.h"

int main(int argc, char **argv)
{
    return RunZubViewer(argc, argv);
}
