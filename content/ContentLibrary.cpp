// Anchors the content library so it builds before any builder exists.
namespace quirandel {
int ContentLibraryAnchor() { return 0; }
}  // namespace quirandel
