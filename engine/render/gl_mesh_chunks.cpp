// Kept meshes drawn together on the GL path. A heap of moving strokes is hundreds of kept
// meshes, and a draw call for each costs more than their triangles on a software
// rasteriser; OpenGL ES 2 and WebGL 1 have no instancing to lean on. Neighbours in drawing
// order that stay as they are share a chunk: one pair of buffers holding their triangles
// one after the other, each vertex carrying its mesh's place in the chunk, and any run of
// neighbours in a chunk is one call with their moves in a uniform array.
//
// Where a chunk ends depends on its meshes alone (a mesh whose serial's digest says so, or
// a full chunk), so a stroke added, gone or changed rebuilds the chunk around it, not
// every chunk after it.
#include <algorithm>

#include "engine/render/gl_device.hpp"

namespace engine {

namespace {

// Passes a changed mesh stays unchanged before it joins a chunk: a stroke being drawn
// pauses now and then, and each time it joined a chunk and left it again the chunk would
// be rebuilt twice.
constexpr uint64_t kSettlePasses = 30;
constexpr uint64_t kChunkEnds = 32;  // about one mesh in this many ends a chunk

uint64_t Mix(uint64_t v) {
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  v *= 0xc4ceb9fe1a85ec53ULL;
  return v ^ (v >> 33);
}

}  // namespace

void GlDevice::Place(const DrawList& list) {
  const auto& batches = list.batches();
  placements_.assign(batches.size(), {});
  candidates_.clear();
  auto close = [&] {
    if (candidates_.empty()) return;
    const Chunk* chunk = FindChunk(list, candidates_);
    for (size_t k = 0; k < candidates_.size(); ++k) {
      Placement& place = placements_[candidates_[k]];
      place.chunk = chunk;
      place.member = k;
      DropOwn(*place.kept);
    }
    candidates_.clear();
  };
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawList::Mesh* mesh = batches[i].mesh;
    if (!mesh) continue;
    KeptMesh& m = Keep(*mesh);
    placements_[i].kept = &m;
    if (m.changedPass != 0 && pass_ - m.changedPass < kSettlePasses) {
      close();  // drawn from its own buffers
      continue;
    }
    if (!Ready(chunked_)) {
      // Without the chunk program every kept mesh draws from buffers of its own.
      if (!m.vertices) UploadOwn(m, *mesh, false);
      continue;
    }
    candidates_.push_back(i);
    if (candidates_.size() >= static_cast<size_t>(chunkRoom_) ||
        Mix(mesh->serial) % kChunkEnds == 0)
      close();
  }
  close();
}

const GlDevice::Chunk* GlDevice::FindChunk(const DrawList& list, std::span<const size_t> members) {
  const auto& batches = list.batches();
  uint64_t key = members.size();
  for (size_t i : members)
    key = Mix(key ^ Mix(batches[i].mesh->serial ^ Mix(batches[i].mesh->version)));
  auto [it, made] = chunks_.try_emplace(key);
  Chunk& chunk = it->second;
  chunk.lastPass = pass_;
  auto same = [&] {
    if (chunk.members.size() != members.size()) return false;
    for (size_t k = 0; k < members.size(); ++k)
      if (chunk.members[k].serial != batches[members[k]].mesh->serial ||
          chunk.members[k].version != batches[members[k]].mesh->version)
        return false;
    return true;
  };
  if (!made && same()) return &chunk;
  chunk.members.clear();
  chunkVertices_.clear();
  chunkIndices_.clear();
  for (size_t k = 0; k < members.size(); ++k) {
    const DrawList::Mesh& mesh = *batches[members[k]].mesh;
    const int base = static_cast<int>(chunkVertices_.size());
    const float place = static_cast<float>(k);
    for (SDL_Vertex v : mesh.vertices) {
      v.tex_coord = {place, 0};
      chunkVertices_.push_back(v);
    }
    const size_t first = chunkIndices_.size();
    for (int i : mesh.indices) chunkIndices_.push_back(base + i);
    for (int i : mesh.rim) chunkIndices_.push_back(base + i);
    chunk.members.push_back({mesh.serial, mesh.version, first, chunkIndices_.size() - first});
  }
  if (!chunk.vertices) {
    gl_.GenBuffers(1, &chunk.vertices);
    gl_.GenBuffers(1, &chunk.indices);
  }
  bound_ = 0;
  Bind(chunk.vertices, chunk.indices);
  gl_.BufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(chunkVertices_.size() * sizeof(SDL_Vertex)),
                 chunkVertices_.data(), GL_STATIC_DRAW);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(chunkIndices_.size() * sizeof(int)), chunkIndices_.data(),
                 GL_STATIC_DRAW);
  return &chunk;
}

void GlDevice::DrawMeshes(std::span<const RunMesh> meshes) {
  for (size_t i = 0; i < meshes.size();) {
    const RunMesh& r = meshes[i];
    if (!r.chunk) {
      DrawOwn(*r.kept, r.move);
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < meshes.size() && meshes[j].chunk == r.chunk &&
           meshes[j].member == meshes[j - 1].member + 1)
      ++j;
    DrawChunk(*r.chunk, meshes.subspan(i, j - i));
    i = j;
  }
}

void GlDevice::DrawChunk(const Chunk& chunk, std::span<const RunMesh> members) {
  if (current_ != &chunked_) {
    gl_.UseProgram(chunked_.id);
    current_ = &chunked_;
  }
  moves_.resize(members.size() * 8);
  for (size_t k = 0; k < members.size(); ++k) ToClip(members[k].move, &moves_[k * 8]);
  gl_.Uniform4fv(chunked_.moves[2 * members.front().member],
                 static_cast<GLsizei>(2 * members.size()), moves_.data());
  Bind(chunk.vertices, chunk.indices);
  const Chunk::Member& first = chunk.members[members.front().member];
  const Chunk::Member& last = chunk.members[members.back().member];
  gl_.DrawElements(GL_TRIANGLES,
                   static_cast<GLsizei>(last.firstIndex + last.indexCount - first.firstIndex),
                   GL_UNSIGNED_INT, reinterpret_cast<const void*>(first.firstIndex * sizeof(int)));
  ++chunkCalling_;
}

void GlDevice::DropChunks() {
  for (auto& [key, chunk] : chunks_) {
    gl_.DeleteBuffers(1, &chunk.vertices);
    gl_.DeleteBuffers(1, &chunk.indices);
  }
  chunks_.clear();
  bound_ = 0;
}

void GlDevice::EndChunkPass() {
  std::erase_if(chunks_, [&](auto& kv) {
    if (kv.second.lastPass == pass_) return false;
    if (bound_ == kv.second.vertices) bound_ = 0;
    gl_.DeleteBuffers(1, &kv.second.vertices);
    gl_.DeleteBuffers(1, &kv.second.indices);
    return true;
  });
  ownDrawn_ = ownDrawing_;
  ownWritten_ = ownWriting_;
  chunkCalls_ = chunkCalling_;
}

}  // namespace engine
