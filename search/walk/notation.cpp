#include "search/notation.h"

#include <array>
#include <cstddef>

#include "search/evaluation.h"
#include "search/input_check.h"

namespace numerast {

namespace {

// One node of a line's tree: a number, a sign applied to two nodes, or the
// leading minus applied to one.
struct Node {
  std::string_view number;  // for a number
  char sign = 0;            // '+', '-', '*', '/', '^'; 0 for a number
  bool negation = false;    // the leading minus: 0 - right
  int left = -1;
  int right = -1;
};

// Rank of a node in the usual notation: numbers bind tightest, then ^, then
// * and /, then + and - (the leading minus among them).
int Rank(const Node& node) {
  if (node.sign == 0) return 4;
  if (node.sign == '^') return 3;
  return node.sign == '*' || node.sign == '/' ? 2 : 1;
}

class Tree {
 public:
  explicit Tree(std::string_view line) : line_(line) {}

  // Reads the whole line; false when it is not a listed line.
  bool Read() {
    root_ = Line(0, true);
    return root_ >= 0 && at_ == line_.size();
  }

  std::string Minimal() const {
    std::string text;
    text.reserve(line_.size());
    Append(root_, false, text);
    return text;
  }

 private:
  // The line's numbers and signs, and a node more for every product or
  // quotient that the leading minus moves out of.
  static constexpr int kMostNodes = 3 * MaxSigns + 1;

  char Peek() const { return at_ < line_.size() ? line_[at_] : '\0'; }

  int Add(const Node& node) {
    if (used_ == kMostNodes) return -1;
    nodes_[static_cast<std::size_t>(used_)] = node;
    return used_++;
  }

  const Node& At(int index) const { return nodes_[static_cast<std::size_t>(index)]; }

  // The node of the line at the current place, -1 when there is none. Only
  // the leftmost operand may be the leading minus.
  int Line(int depth, bool leftmost) {
    if (depth > kMostNodes) return -1;
    if (Peek() != '(') return Number();
    ++at_;
    Node node;
    if (Peek() == '-' && leftmost) {
      node.sign = '-';
      node.negation = true;
    } else {
      node.left = Line(depth + 1, leftmost);
      if (node.left < 0) return -1;
      const char sign = Peek();
      if (sign != '+' && sign != '-' && sign != '*' && sign != '/' && sign != '^') return -1;
      node.sign = sign;
    }
    ++at_;
    node.right = Line(depth + 1, false);
    if (node.right < 0 || Peek() != ')') return -1;
    ++at_;
    // (-x)*y is -(x*y) and (-x)/y is -(x/y): the leading minus moves out,
    // in front of the product, as the usual notation reads -x*y.
    if ((node.sign == '*' || node.sign == '/') && At(node.left).negation) {
      const Node negation = At(node.left);
      node.left = negation.right;
      const int product = Add(node);
      if (product < 0) return -1;
      Node moved = negation;
      moved.right = product;
      return Add(moved);
    }
    return Add(node);
  }

  int Number() {
    const std::size_t start = at_;
    while (IsDecimalDigit(Peek())) ++at_;
    if (at_ == start) return -1;
    Node node;
    node.number = line_.substr(start, at_ - start);
    return Add(node);
  }

  void Append(int index, bool bracketed, std::string& text) const {
    const Node& node = At(index);
    if (bracketed) text += '(';
    if (node.sign == 0) {
      text += node.number;
    } else if (node.negation) {
      // -(a+b) and -(a-b) keep their brackets; -a*b needs none.
      text += '-';
      Append(node.right, Rank(At(node.right)) == 1, text);
    } else if (node.sign == '^') {
      // Powers group from the right: a^(b^c) is a^b^c, (a^b)^c keeps its
      // brackets, and so does a leading minus below it: (-2)^2.
      Append(node.left, Rank(At(node.left)) <= 3, text);
      text += '^';
      Append(node.right, Rank(At(node.right)) < 3, text);
    } else {
      const int rank = Rank(node);
      // Equal ranks go from left to right: the left side never needs
      // brackets of its own rank.
      Append(node.left, Rank(At(node.left)) < rank, text);
      text += node.sign;
      // a+(b-c) is a+b-c and a*(b/c) is a*b/c; after - and / the right side
      // of the same rank keeps its brackets.
      const int right = Rank(At(node.right));
      Append(node.right, right < rank || (right == rank && (node.sign == '-' || node.sign == '/')),
             text);
    }
    if (bracketed) text += ')';
  }

  std::string_view line_;
  std::size_t at_ = 0;
  std::array<Node, kMostNodes> nodes_{};
  int used_ = 0;
  int root_ = -1;
};

}  // namespace

std::optional<Brackets> BracketsNamed(std::string_view name) {
  if (name == "full") return Brackets::Full;
  if (name == "minimal") return Brackets::Minimal;
  return std::nullopt;
}

std::string MinimalBrackets(std::string_view line) {
  Tree tree(line);
  if (!tree.Read()) return std::string(line);
  return tree.Minimal();
}

std::string LineIn(Brackets brackets, std::string_view line) {
  return brackets == Brackets::Minimal ? MinimalBrackets(line) : std::string(line);
}

}  // namespace numerast
