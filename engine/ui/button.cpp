/*
 * Turns the button bindings of a scene file into method calls made on a click. Reading checks the
 * component type, the method and the argument against the reflection registry, while the target
 * object is looked up through a callback handed to the read context. A binding keeps names rather
 * than a component pointer, so Invoke searches the target afresh and a vanished component leads to
 * a warning instead of a stale call. Click runs the bindings before the listeners, and a standard
 * exception from one of them is logged without stopping the rest.
 */
#include "engine/ui/button.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// Compares exact type names, so a component is not found under the name of a base type. With
// several of the same type the first in component order wins.
Component* FindComponentByType(const SceneObject& o, const std::string& typeName) {
  for (auto& c : o.components()) {
    if (c->IsDestroyed()) continue;
    const TypeInfo* t = c->GetTypeInfo();
    if (t && t->name == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace

void FieldTraits<ButtonBinding>::Read(ButtonBinding& m, const Json& j, ReadContext& ctx,
                                      const std::string& path) {
  // The steps below rely on Fail not returning: type and method are dereferenced right after their
  // null checks, and the NONE case would otherwise run on into INT.
  if (!j.is_object())
    ctx.Fail(path,
             "expected a binding {\"target\", \"component\", \"method\"}, got " + JsonKindName(j));
  for (auto& [key, value] : j.items())
    if (key != "target" && key != "component" && key != "method" && key != "argument")
      ctx.Fail(path + "/" + key, "unknown key \"" + key + "\" of a button binding");
  for (const char* required : {"target", "component", "method"})
    if (!j.contains(required))
      ctx.Fail(path, std::string("a button binding needs \"") + required + "\"");
  FieldTraits<std::string>::Read(m.component, j["component"], ctx, path + "/component");
  FieldTraits<std::string>::Read(m.method, j["method"], ctx, path + "/method");
  const TypeInfo* type = TypeRegistry::Find(m.component);
  if (!type || type->category != TypeInfo::Category::COMPONENT)
    ctx.Fail(path + "/component", "unknown component type \"" + m.component + "\"");
  const MethodInfo* method = type->FindMethod(m.method);
  if (!method) ctx.Fail(path + "/method", "no method \"" + m.method + "\" of " + m.component);

  // An absent argument and a JSON null both leave the variant empty, and Write then omits the key
  // again.
  m.argument = std::monostate{};
  if (auto a = j.find("argument"); a != j.end() && !a->is_null()) {
    std::string at = path + "/argument";
    // The kind declared by the method picks the reader, not the JSON value: a 3 given to a FLOAT
    // method is stored as a float.
    switch (method->argument) {
      case ArgumentKind::NONE:
        ctx.Fail(at, m.component + "." + m.method + " takes no argument");
      case ArgumentKind::INT: {
        int v = 0;
        FieldTraits<int>::Read(v, *a, ctx, at);
        m.argument = v;
        break;
      }
      case ArgumentKind::FLOAT: {
        float v = 0;
        FieldTraits<float>::Read(v, *a, ctx, at);
        m.argument = v;
        break;
      }
      case ArgumentKind::TEXT: {
        std::string v;
        FieldTraits<std::string>::Read(v, *a, ctx, at);
        m.argument = v;
        break;
      }
      case ArgumentKind::BOOL: {
        bool v = false;
        FieldTraits<bool>::Read(v, *a, ctx, at);
        m.argument = v;
        break;
      }
    }
  }  // a method that takes an argument gets its kind's zero value when none is given

  if (!j["target"].is_string())
    ctx.Fail(path + "/target", "expected an object path, got " + JsonKindName(j["target"]));
  std::string target = j["target"].get<std::string>();
  std::string component = m.component;
  ReadContext* c = &ctx;
  // The callback holds m by reference and the context by pointer, so the binding must stay at its
  // address, and the context alive, until it has run. The strings are captured by value because
  // the locals end with this call.
  ctx.ResolveObject(target, path + "/target", [&m, c, path, target, component](SceneObject* o) {
    if (!FindComponentByType(*o, component))
      c->Fail(path + "/target", "object \"" + target + "\" has no " + component);
    m.target = Ref<SceneObject>(o);
  });
}

Json FieldTraits<ButtonBinding>::Write(const ButtonBinding& m, WriteContext& ctx) {
  // A target that is no longer alive has no path to give and is written as null.
  Json out{{"target", m.target.alive() ? Json(ctx.PathOf(m.target.get())) : Json()},
           {"component", m.component},
           {"method", m.method}};
  std::visit(
      [&](auto&& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (!std::is_same_v<V, std::monostate>) out["argument"] = v;
      },
      m.argument);
  return out;
}

void FieldTraits<ButtonBinding>::Copy(const ButtonBinding& src, ButtonBinding& dst,
                                      CloneContext& ctx) {
  // The plain assignment leaves dst pointing at the source's own target, so a live target is then
  // passed through the clone context's map.
  dst = src;
  if (src.target.alive()) dst.target = Ref<SceneObject>(ctx.Map(src.target.get()));
}

bool ButtonBinding::Invoke() const {
  // Each step yields null when the one before it did, so the single test of m covers a lost
  // target, component, type description or method.
  SceneObject* o = target.get();
  Component* c = o ? FindComponentByType(*o, component) : nullptr;
  const TypeInfo* type = c ? c->GetTypeInfo() : nullptr;
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m) {
    Log::Warning(fmt::format("button binding {}.{}: the target is gone", component, method));
    return false;
  }
  m->invoke(*c, argument);
  return true;
}

void Button::Describe(TypeBuilder<Button>& t) {
  // The listeners and the pressed state are left out: they are runtime state and not part of the
  // described fields.
  t.Field("interactable", &Button::interactable)
      .Field("shadow", &Button::shadow)
      .Field("onClick", &Button::onClick);
}

void Button::Click() {
  // Copies: a handler may change the bindings or destroy the button.
  auto bindings = onClick;
  auto listeners = listeners_;
  // Read before any handler runs, because the error messages below still need the name after a
  // handler has destroyed the button.
  std::string name = sceneObject() ? sceneObject()->name : "";
  for (auto& b : bindings) {
    try {
      b.Invoke();
    } catch (const std::exception& e) {
      Log::Error(
          fmt::format("button \"{}\": {}.{} failed: {}", name, b.component, b.method, e.what()));
    }
  }
  for (auto& l : listeners) {
    try {
      l();
    } catch (const std::exception& e) {
      Log::Error(fmt::format("button \"{}\": a listener failed: {}", name, e.what()));
    }
  }
}

}  // namespace engine
