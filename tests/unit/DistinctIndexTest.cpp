#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "DistinctIndex.h"

namespace {

using Bits = std::array<std::uint64_t, 3>;

Bits bitsOf(const glm::dvec3& p) {
    Bits bits;
    std::memcpy(bits.data(), &p, sizeof bits);
    return bits;
}

// Values as a mesh sends them: most come back within a few hundred values, some after many
// thousands (a row later, where the recent values are long replaced), some never; and -0 beside
// +0 now and then.
std::vector<glm::dvec3> meshLikeValues(std::size_t count) {
    std::vector<glm::dvec3> values;
    std::uint64_t state = 12345;
    auto next = [&] { return state = state * 6364136223846793005ULL + 1442695040888963407ULL; };
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint64_t r = next() >> 33;
        if (values.size() > 20000 && r % 4 == 0) {
            values.push_back(values[values.size() - 1 - next() % 20000]);
        } else if (!values.empty() && r % 4 == 1) {
            values.push_back(values[values.size() - 1 - next() % std::min<std::size_t>(values.size(), 300)]);
        } else if (r % 97 == 2) {
            values.emplace_back(-0.0, static_cast<double>(r % 5), 0.0);
        } else {
            values.emplace_back(static_cast<double>(r % 1000) / 7.0, static_cast<double>(n % 611), 0.5);
        }
    }
    return values;
}

}  // namespace

// Each value is numbered in the order first met, whether it is looked up on its own or a batch at
// a time, across the batches' ends and the table's growth (from 1024 slots to some 2^18); -0 and
// +0 are one value when compared as numbers and two when compared as bits. The expected numbers
// come from a plain map of first sightings.
TEST(DistinctIndex, NumbersEachValueInTheOrderFirstMetOneByOneOrABatchAtATime) {
    const std::vector<glm::dvec3> values = meshLikeValues(300001);
    for (const Sameness sameness : {Sameness::Bits, Sameness::Numbers}) {
        SCOPED_TRACE(sameness == Sameness::Bits ? "bits" : "numbers");
        std::map<Bits, std::uint32_t> first;
        std::vector<std::uint32_t> expected;
        std::vector<glm::dvec3> firstSent;
        for (const glm::dvec3& value : values) {
            const Bits key = bitsOf(sameness == Sameness::Numbers ? withoutSignedZeros(value) : value);
            const auto found = first.emplace(key, static_cast<std::uint32_t>(first.size()));
            if (found.second) firstSent.push_back(value);
            expected.push_back(found.first->second);
        }
        ASSERT_GT(first.size(), 100000u);  // enough to grow the table several times

        DistinctIndex<glm::dvec3> oneByOne(0, sameness);
        DistinctIndex<glm::dvec3> batched(0, sameness);
        std::vector<std::uint32_t> lookedUp;
        std::vector<std::uint32_t> appended;
        for (const glm::dvec3& value : values) {
            lookedUp.push_back(oneByOne.numberOf(value));
            batched.append(value, appended);
        }
        batched.flush(appended);
        EXPECT_EQ(lookedUp, expected);
        EXPECT_EQ(appended, expected);
        ASSERT_EQ(batched.size(), first.size());
        for (std::size_t n = 0; n < firstSent.size(); ++n) ASSERT_EQ(bitsOf(batched[n]), bitsOf(firstSent[n]));
    }
}
