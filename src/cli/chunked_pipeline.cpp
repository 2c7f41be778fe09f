// SPDX-License-Identifier: Apache-2.0
#include "cli/chunked_pipeline.h"

#include <thread>

#include "cli/blocking_queue.h"
#include "cli/input_file.h"
#include "cli/output_file.h"
#include "cli/progress.h"

namespace harvela::cli {

namespace {

// Decoded pieces waiting for the converting thread; with the piece being read
// and the one being converted, memory stays a few chunk sizes.
constexpr std::size_t kPiecesAhead = 2;

struct Piece {
    std::string bytes;
    std::string input;  // the input bytes it was decoded from
    std::uint64_t inputOffset = 0;
    std::uint64_t inputDone = 0;  // input bytes read when the piece was made
    std::string problem;          // set on the last piece when reading failed
};

// Reads, cuts and decodes one input, piece by piece, on whichever thread
// asks for the next piece.
class PieceReader {
public:
    PieceReader(InputFile& input, const ChunkSteps& steps, std::size_t chunkSize)
        : input_(input), steps_(steps), chunkSize_(chunkSize)
    {
        if (steps_.startInput) {
            steps_.startInput();
        }
    }

    // The next piece with something in it, or one that names a problem;
    // nothing once the input has ended or failed.
    std::optional<Piece> next()
    {
        while (!finished_) {
            const std::size_t got = input_.readInto(pending_, chunkSize_);
            done_ += got;
            if (!input_.error().empty()) {
                finished_ = true;
                return Piece{{}, {}, pendingOffset_, done_, input_.failure()};
            }
            const bool atEnd = got == 0;
            finished_ = atEnd;
            DecodedPiece decoded = steps_.decode(pending_, atEnd);
            if (decoded.invalidOffset) {
                finished_ = true;
                return Piece{{}, {}, pendingOffset_, done_,
                             input_.name() + ": byte " + std::to_string(pendingOffset_ + *decoded.invalidOffset)
                                 + ": " + steps_.invalidInput};
            }
            // The piece takes the read bytes along without a copy; only an
            // unfinished character at their end stays behind for the next read.
            Piece piece{std::move(decoded.bytes), std::move(pending_), pendingOffset_, done_, {}};
            pending_.assign(piece.input, decoded.used);
            piece.input.resize(decoded.used);
            pendingOffset_ += decoded.used;
            if (!piece.bytes.empty()) {
                return piece;
            }
        }
        return std::nullopt;
    }

    std::uint64_t bytesRead() const { return done_; }

private:
    InputFile& input_;
    const ChunkSteps& steps_;
    std::size_t chunkSize_;
    std::string pending_;  // read but not yet decoded: at most an unfinished character
    std::uint64_t pendingOffset_ = 0;
    std::uint64_t done_ = 0;
    bool finished_ = false;
};

// Converts and writes one piece; returns what went wrong, or the empty text.
std::string deliver(Piece& piece, InputFile& input, OutputFile& output, const ChunkSteps& steps,
                    std::string& converted, Progress& progress)
{
    if (!piece.problem.empty()) {
        return std::move(piece.problem);
    }
    std::string_view out = piece.bytes;
    if (steps.convert) {
        converted.clear();
        if (std::string problem = steps.convert(piece.bytes, piece.input, piece.inputOffset, converted);
            !problem.empty()) {
            return input.name() + ": " + problem;
        }
        out = converted;
    }
    // Input that is not a regular file may be someone typing: each piece goes out as it comes.
    if (!output.write(out) || (!input.regularFileSize() && !output.sendGathered())) {
        return output.error();
    }
    progress.update(piece.inputDone);
    return {};
}

}  // namespace

std::string convertInChunks(InputFile& input, OutputFile& output, const ChunkSteps& steps, std::size_t chunkSize,
                            Progress& progress)
{
    if (!input.error().empty()) {
        return input.failure();
    }
    PieceReader reader(input, steps, chunkSize);
    std::string converted;
    // Until a whole chunk has come, everything happens on this thread: a line
    // typed or a short file is done before a second thread would have started.
    while (reader.bytesRead() < chunkSize) {
        std::optional<Piece> piece = reader.next();
        if (!piece) {
            return {};
        }
        if (std::string problem = deliver(*piece, input, output, steps, converted, progress); !problem.empty()) {
            return problem;
        }
    }
    // A large input: one thread reads and decodes the next pieces while this one converts and writes.
    BlockingQueue<Piece> pieces(kPiecesAhead);
    std::thread reading([&] {
        while (std::optional<Piece> piece = reader.next()) {
            if (!pieces.push(std::move(*piece))) {
                break;  // the converting side has given up
            }
        }
        pieces.close();
    });
    std::string problem;
    while (std::optional<Piece> piece = pieces.pop()) {
        if (problem = deliver(*piece, input, output, steps, converted, progress); !problem.empty()) {
            break;
        }
    }
    pieces.close();  // stops the reader if this side gave up early
    reading.join();
    return problem;
}

std::string finishConversion(OutputFile& output, const ChunkSteps& steps)
{
    if (!steps.finishOutput) {
        return {};
    }
    std::string ending;
    steps.finishOutput(ending);
    return output.write(ending) ? std::string() : output.error();
}

}  // namespace harvela::cli
