/*
 * Keeps the samples of each figure in one map shared by the whole program and works out a median
 * from it on request.
 */
#pragma once
// The figures a benchmark collects, by name, and their medians.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

inline std::map<std::string, std::vector<double>>& Samples()
{
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

inline std::optional<double> Median(const std::string& name)
{
    auto it = Samples().find(name);
    if (it == Samples().end() || it->second.empty())
        return std::nullopt;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // An even count averages the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace bench
