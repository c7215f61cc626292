#pragma once
// A record's stored content as compact JSON through its reflection description: one
// member per described field, in described order, no white space. Reading takes a JSON
// object; members the record does not describe are passed over and fields the object
// lacks keep their values, so a file written by another version of a record still reads.
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"

namespace framework {

std::string RenderRecord(const engine::Object& record, const engine::TypeInfo& type);
// Throws engine::LoadError (file `shown`) when the text is not a JSON object or a member
// has a value its field cannot take.
void ParseRecord(engine::Object& record, const engine::TypeInfo& type, const std::string& text,
                 const std::string& shown);

}  // namespace framework
