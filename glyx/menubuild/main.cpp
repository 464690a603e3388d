#include "glyx/menubuild/MenuBuild.h"

int main(int argc, char** argv) { return orka::glyx::menubuild::run(argc, argv); }
