// Anchors the resource library; the resources themselves are data files.
namespace dravik_res_anchor { int anchor = 0; }
