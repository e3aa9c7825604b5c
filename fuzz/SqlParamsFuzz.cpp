// Statement text and parameter values as a query converts them for the client: named parameters
// become positional while quoted text and comments stay, and a value given as text is read as a
// number of the parameter's type.

#include "engine/data/Param.h"
#include "engine/data/Query.h"
#include "engine/session/DatabaseError.h"
#include "engine/text/NumberText.h"
#include "engine/text/SqlParams.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int scale = -input.ConsumeIntegralInRange(0, 18);
    const std::string text = input.ConsumeRemainingBytesAsString();

    // Converting the result again changes nothing: every parameter is positional by then.
    std::vector<std::string> names;
    const std::string converted = ConvertNamedParams(text, names);
    std::vector<std::string> again;
    if (ConvertNamedParams(converted, again) != converted || again.size() != names.size())
        std::abort();
    for (const std::string& name : again) {
        if (!name.empty())
            std::abort();
    }

    // A named parameter is found by its name.
    TQuery query;
    query.SQL() = {text};
    for (int i = 0; i < query.ParamCount(); ++i) {
        const std::string name = query.Params(i).Name();
        if (!name.empty())
            query.ParamByName(name);
    }

    TParam param("P");
    param.SetAsString(text);
    try {
        param.AsInteger();
    } catch (const EDatabaseError&) {
    }
    try {
        param.AsFloat();
    } catch (const EDatabaseError&) {
    }
    try {
        // The exact text of a scaled value reads back as that value.
        const std::int64_t value = ParseScaled(text, scale);
        if (ParseScaled(ScaledText(value, scale), scale) != value)
            std::abort();
    } catch (const EDatabaseError&) {
    }
    return 0;
}
