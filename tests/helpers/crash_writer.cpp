// Writes progress to a store file as fast as it can and reports each write
// once it has returned, until it is killed. The crash test kills it with
// SIGKILL and checks that every reported write is on disk.
#include <cstdio>
#include <string>

#include "platform/prefs/PrefStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crash_writer STORE\n");
        return 2;
    }
    std::string error;
    auto store = tether::PrefStore::openFile(argv[1], error);
    if (!store) {
        std::fprintf(stderr, "crash_writer: %s\n", error.c_str());
        return 2;
    }
    tether::PrefStore::use(std::move(store));
    tether::PrefStore::setInt("chapter", 3);
    for (int i = 1;; ++i) {
        tether::PrefStore::setInt("counter", i);
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}
