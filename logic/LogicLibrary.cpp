// Anchors the logic library so it builds before every subsystem folder has sources.
namespace quirandel {
int LogicLibraryAnchor() { return 0; }
}  // namespace quirandel
