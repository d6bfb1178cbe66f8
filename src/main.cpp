#include "src/startup.h"

int main(int argc, char** argv) {
    return startup::run({const_cast<const char* const*>(argv), static_cast<size_t>(argc)});
}
