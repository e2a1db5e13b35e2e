#include "engine/core/log.h"

int main() {
    engine::Log::Write("zunder");
    return 0;
}
