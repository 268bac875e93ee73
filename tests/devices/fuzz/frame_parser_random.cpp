// Runs the fuzz target on pseudo-random inputs where libFuzzer is not available, so that
// every test run (and the sanitizer builds) exercises it. Inputs lean towards the bytes
// that scale frames are made of, to reach deep into the parser.
#include <QRandomGenerator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    const quint32 seed = argc > 2 ? quint32(std::strtoul(argv[2], nullptr, 10)) : 20241215u;
    QRandomGenerator random(seed);
    static const char alphabet[] = "0123456789..,,  --[[]]UUSM\r\n\x02\x03";
    std::vector<uint8_t> input;
    for (long i = 0; i < iterations; ++i) {
        input.resize(random.bounded(0, 600));
        for (auto& byte : input) {
            byte = random.bounded(3) == 0
                       ? uint8_t(random.bounded(256))
                       : uint8_t(alphabet[random.bounded(int(sizeof alphabet) - 1)]);
        }
        // The configuration bytes at the front stay fully random.
        for (size_t k = 0; k < input.size() && k < 16; ++k)
            input[k] = uint8_t(random.bounded(256));
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld random inputs parsed (seed %u)\n", iterations, unsigned(seed));
    return 0;
}
