/*
 * Hands the command line to `shell::run`, whose result becomes the exit status.
 */
#include "src/shell/startup.h"

int main(int argc, char** argv) { return shell::run(argc, argv); }
