#pragma once
// Where the data folder is kept in memory and copied to lasting storage (the web build's
// browser storage), this asks for that copy now; elsewhere files are on disk already and
// it does nothing.
namespace engine {

void FlushPersistentStorage();

}  // namespace engine
