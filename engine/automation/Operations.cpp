/*
 * Dispatches calls by target name to the registered functions. Invoke checks the argument count,
 * then the kind and finiteness of each argument, before the function runs, so the function can
 * read every argument as its declared kind. Problems come back as text built around the target's
 * signature.
 */
#include "engine/automation/Operations.h"

#include <cmath>

namespace engine {

namespace {

// Target "A.b" taking a number and a bool reads "A.b(number, bool)".
std::string Signature(const std::string& target, const std::vector<OpValue::Kind>& params) {
    std::string s = target + "(";
    for (size_t i = 0; i < params.size(); ++i)
        s += (i ? ", " : "") + std::string(OpValue::KindName(params[i]));
    return s + ")";
}

}  // namespace

void Operations::Register(const std::string& target, std::vector<OpValue::Kind> params, Call call) {
    ops_[target] = Operation{std::move(params), std::move(call)};
}

std::string Operations::Invoke(const std::string& target, const std::vector<OpValue>& args) {
    // Cleared before the checks, so a failed or void call never leaves an earlier call's value
    // behind.
    result_.reset();
    auto it = ops_.find(target);
    if (it == ops_.end())
        return "unknown operation \"" + target + "\" (the command \"operations\" lists them)";
    const Operation& op = it->second;
    if (args.size() != op.params.size())
        return Signature(target, op.params) + " takes " + std::to_string(op.params.size()) +
               " argument(s), given " + std::to_string(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind() != op.params[i])
            return Signature(target, op.params) + ": argument " + std::to_string(i + 1) + " must be a " +
                   OpValue::KindName(op.params[i]) + ", given a " + OpValue::KindName(args[i].kind());
        // Integer parameters go through llround, which has no usable result for infinity or
        // not-a-number.
        if (args[i].kind() == OpValue::Kind::Number && !std::isfinite(args[i].number()))
            return Signature(target, op.params) + ": argument " + std::to_string(i + 1) +
                   " is not a finite number";
    }
    return op.call(world_, args);
}

Object* Operations::FindWidget(const std::string& path, std::string& error) const {
    auto it = widgets_.find(path);
    if (it == widgets_.end()) {
        error = "no widget field \"" + path + "\" registered";
        return nullptr;
    }
    // The finder looks the component up at this moment and fills in error itself when it returns
    // null.
    return it->second(world_, error);
}

std::vector<std::string> Operations::List() const {
    std::vector<std::string> out;
    for (const auto& [target, op] : ops_) out.push_back(Signature(target, op.params));
    return out;
}

}  // namespace engine
