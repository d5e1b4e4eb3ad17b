// Reads and writes the INFO tags of AVI files from the command line (see AviTagCommand.h).
#include <iostream>
#include <string>
#include <vector>

#include "tools/AviTagCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return qv::RunAviTagCommand(args, std::cout, std::cerr);
}
