// The yardstick of tessarc-reduce's start-up: a program that loads Qt Core, makes the same
// QCoreApplication and prints one line, so a whole-process figure of tessarc-reduce can be set
// beside what any Qt Core program costs on the machine.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::fputs("hello\n", stdout);
    return 0;
}
