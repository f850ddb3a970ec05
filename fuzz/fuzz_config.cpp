// The configuration reader on any bytes: it reads, or keeps the defaults with a
// message, or throws TIoError with the parameters as they were. What it reads is
// written and read back to the same file, byte for byte.

#include "fuzz/fuzz_support.h"
#include "model/text_file.h"
#include "specs/config.h"

namespace {

bool same_parameters(const TParams& a, const TParams& b)
{
    TMemoryFile first, second;
    write_config(a, first.path());
    write_config(b, second.path());
    return first.bytes() == second.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TMemoryFile file, written;
    FuzzedDataProvider none(nullptr, 0);
    TFuzzUI ui(none, std::chrono::seconds(1));
    file.set(data, size);
    TParams params;
    try {
        read_config(params, ui, file.path());
    } catch (const TIoError&) {
        FUZZ_CHECK(same_parameters(params, TParams{}), ui);  // nothing half-read is kept
        return 0;
    }
    write_config(params, written.path());
    TParams again;
    try {
        read_config(again, ui, written.path());
    } catch (const TIoError&) {
        FUZZ_CHECK(false, ui);  // what the program writes, it reads
    }
    FUZZ_CHECK(same_parameters(params, again), ui);
    return 0;
}
