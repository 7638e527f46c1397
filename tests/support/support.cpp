// Keeps the fixture library non-empty while its builders are header-only.
namespace spotplan::testing {}
