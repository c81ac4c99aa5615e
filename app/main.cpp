/*
 * Passes the command line straight to RunCli, whose return value becomes the process exit code.
 */
#include "app/Cli.h"

int main(int argc, char** argv) { return quirandel::app::RunCli(argc, argv); }
