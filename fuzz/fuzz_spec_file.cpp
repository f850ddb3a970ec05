// The specification-file reader on any bytes: it reads, or refuses with a
// message, or throws TIoError; a file it accepts keeps every rule of the
// verification, and is written and read back with the same orders and zeros.

#include <memory>

#include "fuzz/fuzz_support.h"
#include "model/text_file.h"
#include "specs/spec_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TMemoryFile file, written;
    static auto table = std::make_unique<TFilterTable>();
    FuzzedDataProvider none(nullptr, 0);
    TFuzzUI ui(none, std::chrono::seconds(1));
    file.set(data, size);
    std::optional<std::vector<TFilterSpec>> filters;
    try {
        filters = read_spec_file(ui, file.path());
    } catch (const TIoError&) {
        return 0;
    }
    if (!filters)
        return 0;
    FUZZ_CHECK(!filters->empty() && filters->size() <= max_filters, ui);
    for (std::size_t i = 0; i < filters->size(); ++i)
        FUZZ_CHECK(specification_valid(ui, static_cast<int>(i) + 1, (*filters)[i]), ui);
    store_specifications(*table, *filters);

    write_specifications(*table, written.path());
    std::optional<std::vector<TFilterSpec>> again;
    try {
        again = read_spec_file(ui, written.path());
    } catch (const TIoError&) {
        FUZZ_CHECK(false, ui);  // what the program writes, it reads
    }
    // Amax and Amin come back to 10 decimals, which may break a rule (Amax
    // 1E-11 is written as 0); the orders and zeros come back whole.
    if (again) {
        FUZZ_CHECK(again->size() == filters->size(), ui);
        for (std::size_t i = 0; i < filters->size(); ++i) {
            FUZZ_CHECK((*again)[i].n == (*filters)[i].n, ui);
            FUZZ_CHECK((*again)[i].px == (*filters)[i].px, ui);
            FUZZ_CHECK((*again)[i].py == (*filters)[i].py, ui);
        }
    }
    return 0;
}
