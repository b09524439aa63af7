// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/contalesto.h"

// Runs the shipped program with no benchmark hooks and returns its exit status.
int main(int argc, char *argv[])
{
    return app::runContalesto(argc, argv);
}
