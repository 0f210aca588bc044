// The game's components register themselves with the engine's reflection table from their own
// source files; this file keeps the library non-empty before any has landed.
namespace kinday {
const char* GameName() { return "Kinday"; }
}  // namespace kinday
