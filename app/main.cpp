#include "platform/Engine.h"

int main(int argc, char** argv) {
    Engine engine;
    engine.Step();
    return 0;
}
