#include "game/editor/test_play.hpp"

namespace game {

// Saving and test play reach the user's level store; until it is there, they say so.
namespace {
std::shared_ptr<TestPlay::Recorder>& TheRecorder() {
  static std::shared_ptr<TestPlay::Recorder> recorder;
  return recorder;
}
}  // namespace

std::string& TestPlay::result() {
  static std::string text;
  return text;
}
void TestPlay::SetRecorder(std::shared_ptr<Recorder> recorder) {
  TheRecorder() = std::move(recorder);
}
bool TestPlay::recording() {
  return false;
}
bool TestPlay::Stored(const std::string&) {
  return false;
}
std::optional<LevelDocument> TestPlay::LoadStored(const std::string&, std::string* error) {
  if (error) *error = "no level store";
  return std::nullopt;
}
bool TestPlay::Save(LevelEditor&, std::string& error) {
  error = "no level store";
  return false;
}
void TestPlay::Begin(const std::string&, PlayMode) {}
void TestPlay::Won(const std::string&, const engine::Json&) {}
const std::string& TestPlay::lastResult() {
  return result();
}
void TestPlay::Clear() {
  result().clear();
}

}  // namespace game
