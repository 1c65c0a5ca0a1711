// The packet reader: every kind read back as written, and a table of packets
// it must refuse, each with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/packet.h"

namespace bm::net {
namespace {

// Checks the packet format from both directions: valid packets must survive encoding and decoding
// unchanged, and damaged ones must be refused with the expected reason and an empty result. The
// tests share one builder of inputs packets, whose fields agree with each other: the checksum tick
// lies before the current tick, and the inputs start shortly before it. The refusal cases rely on
// that, since each spoils an otherwise valid packet. Changing the sample's numbers can therefore
// change which refusal a case gets.
Inputs sample_inputs(int count, bool with_checksum) {
    Inputs in;
    in.match = 3;
    in.tick = 400;
    in.ack = 396;
    in.first = 390;
    in.count = static_cast<std::uint8_t>(count);
    // Gives 0x0007, 0x0108, 0x0209 and so on: both bytes change from one input to the next, so
    // swapped bytes or shifted entries show up in the comparison.
    for (int i = 0; i < count; ++i) in.inputs[static_cast<std::size_t>(i)] = static_cast<Buttons>(0x0101 * i + 7);
    in.stamp = 65530;
    in.echo = 12;
    in.echo_held = 9;
    in.ahead = -5;
    in.has_checksum = with_checksum;
    if (with_checksum) {
        in.checksum_tick = 360;
        in.checksum = 0xFEDCBA9876543210ull;
    }
    return in;
}

TEST(Packet, EveryKindReadsBackAsWritten) {
    Inputs longest = sample_inputs(MAX_INPUTS_PER_PACKET, true);
    // Puts the last input at tick + MAX_INPUT_DELAY - 1, the furthest ahead this test expects to
    // be accepted, with the packet full and carrying a checksum.
    longest.first = longest.tick + MAX_INPUT_DELAY - MAX_INPUTS_PER_PACKET;
    // Match 0 is accepted here with the other fields at their defaults; the refusal table shows
    // that the same match number with inputs is not.
    Inputs keep_alive;
    keep_alive.match = 0;
    const std::vector<Packet> packets = {
        {1, Hello{PROTOCOL_VERSION, 0x1122334455667788ull, 8}},
        {2, Pick{2, true}},
        {3, Pick{255, false}},
        {4, MatchStart{7, 0xDEADBEEFCAFEF00Dull, 0, 2, 1}},
        {5, Quit{QuitReason::desync, 600}},
        {6, sample_inputs(0, false)},
        {0xFFFFFFFFu, sample_inputs(5, true)},
        {8, longest},
        {9, keep_alive},
    };
    for (const Packet& packet : packets) {
        const std::vector<std::uint8_t> bytes = encode_packet(packet);
        ASSERT_LE(bytes.size(), MAX_PACKET_BYTES);
        const Decoded decoded = decode_packet(bytes);
        EXPECT_EQ(decoded.refusal, Refusal::none) << "kind " << packet.body.index();
        EXPECT_EQ(decoded.packet, packet) << "kind " << packet.body.index();
        // Only the body kind at index 4 is expected on the unreliable channel. The number is a
        // position, so reordering the body kinds means changing it here.
        EXPECT_EQ(channel_of(packet.body), packet.body.index() == 4 ? Channel::unreliable : Channel::reliable);
    }
}

// Each helper takes its bytes by value, so hello and inputs stay intact for the next case.
TEST(Packet, RefusesWhatIsNotAPacketOfOurs) {
    const std::vector<std::uint8_t> hello = encode_packet({1, Hello{PROTOCOL_VERSION, 42, 2}});
    const std::vector<std::uint8_t> inputs = encode_packet({1, sample_inputs(4, true)});
    // at() throws on an offset outside the packet, so a wrong offset fails the test instead of
    // writing elsewhere.
    auto with = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
        bytes.at(at) = value;
        return bytes;
    };
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    auto plus = [](std::vector<std::uint8_t> bytes, std::uint8_t extra) {
        bytes.push_back(extra);
        return bytes;
    };
    // Changes fields before encoding, which suits values of several bytes; the encoder has to
    // write them as given for the reader to meet them.
    auto inputs_with = [](auto change) {
        Inputs in = sample_inputs(4, true);
        change(in);
        return encode_packet({1, in});
    };
    // Offsets: marker 0, kind 1, sequence 2..5, then the body; in an inputs
    // packet match 6, tick 7..10, ack 11..14, first 15..18, count 19.
    const std::size_t count_at = 19;
    // Count byte, four inputs of 2 bytes, then 6 + 1 bytes: 19 + 1 + 8 + 7 = 35. This holds only
    // for the four-input sample.
    const std::size_t flags_at = count_at + 1 + 4 * 2 + 6 + 1;
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        Refusal refusal;
    };
    // Some cases also fix the order of the reader's checks. A count of MAX_INPUTS_PER_PACKET + 1
    // outruns the bytes as well, yet must be bad_value, so the range comes before the length; 40
    // is in range and only runs short. With first at tick + 5, four inputs cover 405 to 408, one
    // past the furthest accepted above. With first at 0xFFFFFFFE, adding the count wraps round in
    // 32 bits, so a plain sum would look small.
    const std::vector<Case> cases = {
        {"empty", {}, Refusal::empty},
        {"past the size limit", std::vector<std::uint8_t>(MAX_PACKET_BYTES + 1, PACKET_MARKER), Refusal::oversized},
        {"another marker", with(hello, 0, 0x42), Refusal::bad_marker},
        {"marker only", {PACKET_MARKER}, Refusal::truncated},
        {"unknown kind", with(hello, 1, 9), Refusal::unknown_kind},
        {"sequence cut", cut(hello, 4), Refusal::truncated},
        {"hello cut short", cut(hello, hello.size() - 1), Refusal::truncated},
        {"hello with a byte more", plus(hello, 0), Refusal::trailing_bytes},
        {"sequence 0", with(with(with(with(hello, 2, 0), 3, 0), 4, 0), 5, 0), Refusal::bad_value},
        {"input delay past 8", with(hello, hello.size() - 1, 9), Refusal::bad_value},
        {"pick confirmed 2", with(encode_packet({1, Pick{1, true}}), 7, 2), Refusal::bad_value},
        {"start of match 0", with(encode_packet({1, MatchStart{}}), 6, 0), Refusal::bad_value},
        {"quit for no reason known", with(encode_packet({1, Quit{}}), 6, 200), Refusal::bad_value},
        {"more inputs than a packet holds", with(inputs, count_at, MAX_INPUTS_PER_PACKET + 1), Refusal::bad_value},
        {"count past the bytes there", with(inputs, count_at, 40), Refusal::truncated},
        {"inputs cut inside the checksum", cut(inputs, inputs.size() - 3), Refusal::truncated},
        {"inputs with a byte more", plus(inputs, 1), Refusal::trailing_bytes},
        {"unknown flag", with(inputs, flags_at, 3), Refusal::bad_value},
        {"inputs past the sender's tick and delay", inputs_with([](Inputs& in) { in.first = in.tick + 5; }),
         Refusal::bad_value},
        {"first tick near the end of the range", inputs_with([](Inputs& in) { in.first = 0xFFFFFFFEu; }),
         Refusal::bad_value},
        {"checksum of a tick not run yet", inputs_with([](Inputs& in) { in.checksum_tick = in.tick; }),
         Refusal::bad_value},
        {"checksum between intervals", inputs_with([](Inputs& in) { in.checksum_tick = 361; }), Refusal::bad_value},
        {"inputs between matches", inputs_with([](Inputs& in) { in.match = 0; }), Refusal::bad_value},
    };
    for (const Case& c : cases) {
        const Decoded decoded = decode_packet(c.bytes);
        EXPECT_EQ(decoded.refusal, c.refusal) << c.name << ": " << refusal_name(decoded.refusal);
        EXPECT_EQ(decoded.packet, Packet{}) << c.name;
    }
}

// Cuts at every length from 0 to one byte short. Any reason for refusal will do, since it depends
// on where the cut falls. A piece that ends just before the checksum must fail too, because its
// flags still announce one.
TEST(Packet, EveryShorterPieceOfAGoodPacketIsRefused) {
    for (const Packet& packet : {Packet{1, sample_inputs(9, true)}, Packet{1, MatchStart{2, 5, 1, 1, 1}}}) {
        const std::vector<std::uint8_t> bytes = encode_packet(packet);
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            // Copied into a vector of its own, so the reader is given no more than the piece and
            // its true size.
            const std::vector<std::uint8_t> piece(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_NE(decode_packet(piece).refusal, Refusal::none) << size;
        }
    }
}

}  // namespace
}  // namespace bm::net
