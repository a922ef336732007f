// Compilation of one expression line into a chain of evaluation records: tokens, syntax
// check and rewriting, tree, constant folding, then the records in evaluation order.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/Routines.h"
#include "functions/ParseExpr.h"
#include "functions/ParseExprPrivate.h"

using namespace parse_expr;

// Strips spaces and control bytes (anything up to ' ') from both ends. An all-blank line gives an
// empty string, which Compile refuses.
std::string parse_expr::Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Only lower-case letters count, because the compiler sees the line lower-cased.
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f');
}
bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || IsDigit(c);
}

// For a number text that a double cannot hold: true when it is too large (rather than
// too small), judged by the decimal exponent of its first significant digit.
bool IsHugeNumber(std::string_view text) {
  size_t e = text.find('e');
  double exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = text.substr(e + 1);
    bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    for (char c : digits) exponent = exponent * 10 + (c - '0');  // saturates to inf
    if (negative) exponent = -exponent;
  }
  std::string_view mantissa = text.substr(0, e);
  size_t point = mantissa.find('.');
  std::string_view whole = mantissa.substr(0, point);
  if (size_t first = whole.find_first_not_of('0'); first != std::string_view::npos)
    return static_cast<double>(whole.size() - first - 1) + exponent > 0;
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  size_t first = fraction.find_first_not_of('0');
  // Example: "0.00012e-400" has its first digit at 10^-4, and -400 - 3 - 1 < 0, so the number is
  // too small.
  return first != std::string_view::npos && exponent - static_cast<double>(first) - 1 > 0;
}

// Gives the shortest text that reads back as the same double. Folded and hex constants take this
// as their name.
std::string FloatText(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Compilation of one line: tokens, syntax check and rewriting, tree, folding, chain.

class TCustomExpressionParser::Compiler {
 public:
  // Text is the line lower-cased; source the line as written, for messages.
  Compiler(TCustomExpressionParser& parser, std::string text, std::string source, TExprChain& chain)
      : parser_(parser), text_(std::move(text)), source_(std::move(source)), chain_(chain) {}

  // The order matters. BindStrings removes tokens, so MatchBrackets must follow it for match_ to
  // index the final list. Argument counts are known only after Build. Any step may throw, and
  // Compile installs the chain only after Run returns.
  void Run() {
    Tokenize();
    CheckBrackets();
    CheckSyntax();
    BindStrings();
    MatchBrackets();
    int root = Build(0, static_cast<int>(tokens_.size()), 0);
    CheckArguments();
    if (parser_.foldConstants_) Fold(root);
    Linearise(root);
  }

 private:
  // Deeper trees are refused: the tree is built, folded and linearised recursively. A
  // chain of operators (a sum of many terms) deepens the tree as much as brackets do.
  static constexpr int MaxDepth = 1000;

  // args hold indices into nodes_; height is the longest path down to a leaf and is checked
  // against MaxDepth.
  struct Node {
    TExprWord* word;
    int argCount = 0;
    int args[MaxArg] = {};
    int height = 1;
  };

  [[noreturn]] void SyntaxError() const {
    throw EParserException(ErrorPrefix + "Syntax error in expression " + source_);
  }

  // Words made during compilation (numbers, strings, bound functions, folded constants) belong to
  // the chain, so they live as long as the records that point at them.
  TExprWord* Own(std::unique_ptr<TExprWord> word) {
    chain_.owned_.push_back(std::move(word));
    return chain_.owned_.back().get();
  }

  // Null when the parser has no word of that name; CheckSyntax checks for this before use.
  TExprWord* Word(const char* name) const { return parser_.words_.Find(name); }

  // --- Tokens ---------------------------------------------------------------------------

  void Tokenize() {
    const std::string& s = text_;
    size_t i = 0, n = s.size();
    while (i < n) {
      char c = s[i];
      // Only the space character is skipped here; any other byte goes to one of the branches
      // below.
      if (c == ' ') {
        ++i;
      } else if (c == parser_.hexPrefix_ && i + 1 < n && IsHexDigit(s[i + 1])) {
        i = ScanHex(i);
      } else if (IsDigit(c) || c == parser_.decimalSeparator_) {
        i = ScanNumber(i);
      } else if (c == '\'') {
        size_t close = s.find('\'', i + 1);
        // An unclosed quote runs the string to the end of the line. The quotes stay in the token's
        // text.
        size_t end = close == std::string::npos ? n : close + 1;
        tokens_.push_back(Own(std::make_unique<TStringConstant>(s.substr(i, end - i))));
        i = end;
      } else if (IsIdentStart(c) || c == parser_.hexPrefix_) {
        size_t end = i + 1;
        while (end < n && IsIdentChar(s[end])) ++end;
        AddWordToken(s.substr(i, end - i));
        i = end;
      } else {
        size_t length = IsTwoCharOperator(i) ? 2 : 1;
        AddWordToken(s.substr(i, length));
        i += length;
      }
    }
  }

  bool IsTwoCharOperator(size_t i) const {
    if (i + 1 >= text_.size()) return false;
    char a = text_[i], b = text_[i + 1];
    if ((a == ':' && b == '=') || (a == '!' && b == '=') || (a == '&' && b == '&') ||
        (a == '|' && b == '|') || (a == '+' && b == '+') || (a == '-' && b == '-'))
      return true;
    // Any pair of '<', '=' and '>' forms one token, such as "<=", "<>" or "=="; the lookup in
    // AddWordToken decides whether it is known.
    auto isCompare = [](char x) { return x == '<' || x == '=' || x == '>'; };
    return isCompare(a) && isCompare(b);
  }

  size_t ScanHex(size_t i) {
    size_t end = i + 1;
    double value = 0;
    while (end < text_.size() && IsHexDigit(text_[end])) {
      char c = text_[end++];
      // Example: the prefix followed by "ff" gives 15 * 16 + 15 = 255, named "255".
      value = value * 16 + (IsDigit(c) ? c - '0' : c - 'a' + 10);
    }
    AddNumber(FloatText(value), value);
    return end;
  }

  size_t ScanNumber(size_t i) {
    const std::string& s = text_;
    size_t n = s.size(), end = i;
    while (end < n && IsDigit(s[end])) ++end;
    if (end < n && s[end] == parser_.decimalSeparator_) {
      ++end;
      while (end < n && IsDigit(s[end])) ++end;
    }
    // An exponent is taken only when digits follow. "2e" scans as the number 2 and leaves "e" to
    // the next token.
    if (end < n && s[end] == 'e') {
      size_t k = end + 1;
      if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
      if (k < n && IsDigit(s[k])) {
        end = k;
        while (end < n && IsDigit(s[end])) ++end;
      }
    }
    std::string token = s.substr(i, end - i);
    std::string plain = token;
    for (char& c : plain)
      if (c == parser_.decimalSeparator_) c = '.';
    double value = 0;
    auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    bool complete = result.ptr == plain.data() + plain.size();
    // out_of_range with every character consumed means a well-formed number beyond a double's
    // range.
    if (result.ec == std::errc::result_out_of_range && complete) {
      if (IsHugeNumber(plain)) throw EMathError("Floating point overflow");
      value = 0;  // too small even for a double: 0 as a 4-byte float too
    } else if (result.ec != std::errc() || !complete) {
      SyntaxError();
    }
    AddNumber(token, value);
    return end;
  }

  void AddNumber(const std::string& text, double value) {
    // A value beyond float range fails instead of becoming infinity: 1e39 exceeds FLT_MAX and
    // throws.
    if (std::fabs(value) > FLT_MAX) throw EMathError("Floating point overflow");
    tokens_.push_back(Own(std::make_unique<TFloatTypeConstant>(text, static_cast<float>(value))));
  }

  void AddWordToken(const std::string& name) {
    TExprWord* word = parser_.words_.Find(name);
    if (!word) {
      // An unknown name is a variable of the parser's own, seen by every later line.
      auto variable = std::make_unique<TGeneratedVariable>(name);
      word = variable.get();
      // The new variable stays in the parser's word list even if this line fails later.
      parser_.words_.Insert(std::move(variable));
    }
    tokens_.push_back(word);
  }

  // --- Syntax check and rewriting -------------------------------------------------------

  void CheckBrackets() const {
    // Counts alone would let ") + (1" through to the tree builder: check the nesting.
    int depth = 0;
    for (TExprWord* t : tokens_) {
      if (t->GetKind() == TExprWordKind::LeftBracket) ++depth;
      // Breaking while depth is negative keeps it non-zero, so the check below throws.
      if (t->GetKind() == TExprWordKind::RightBracket && --depth < 0) break;
    }
    if (depth != 0) throw EParserException("Unequal brackets");
  }

  static bool IsKind(const TExprWord* w, TExprWordKind kind) { return w && w->GetKind() == kind; }
  static bool IsOperand(const TExprWord* w) { return w && w->IsOperand(); }
  static bool IsBinaryOperator(const TExprWord* w) {
    return w && w->IsOperator() && w->GetArgCount() == 2;
  }
  static bool IsSign(const TExprWord* w) { return w->Name() == "+" || w->Name() == "-"; }

  void CheckSyntax() {
    TExprWord* minus = Word("-@");
    TExprWord* plus = Word("+@");
    TExprWord* intPower = Word("^@");
    TExprCollection out;
    out.reserve(tokens_.size());
    size_t n = tokens_.size();
    for (size_t i = 0; i < n;) {
      TExprWord* t = tokens_[i];
      TExprWord* prev = out.empty() ? nullptr : out.back();
      TExprWord* next = i + 1 < n ? tokens_[i + 1] : nullptr;
      // A sign is unary at the start, after a separator, after '(' or after a binary operator. A
      // run collapses by parity: "- - + -x" has three minuses and gives "-@".
      if (IsSign(t) && (!prev || IsKind(prev, TExprWordKind::Separator) ||
                        IsKind(prev, TExprWordKind::LeftBracket) || IsBinaryOperator(prev))) {
        int minusCount = 0;
        while (i < n && IsSign(tokens_[i])) minusCount += tokens_[i++]->Name() == "-";
        TExprWord* sign = minusCount % 2 ? minus : plus;
        if (!sign) SyntaxError();
        out.push_back(sign);
        continue;
      }
      // Repeated "not" cancels in pairs: "not not a" leaves "a". Only identical tokens in a row
      // count.
      if (t->Name() == "not" && t->IsOperator() &&
          (!prev || IsKind(prev, TExprWordKind::LeftBracket) || prev->IsOperator())) {
        size_t run = 0;
        while (i < n && tokens_[i] == t) ++run, ++i;
        if (run % 2) out.push_back(t);
        continue;
      }
      // Two operands in a row, as in "a b".
      if (IsOperand(t) && IsOperand(next))
        throw EParserException(ErrorPrefix + t->Name() + " two space limited variables/constants");
      // An unknown name followed by "(" was made a variable by AddWordToken, so it is reported as
      // an unknown function.
      if (dynamic_cast<TGeneratedVariable*>(t) && IsKind(next, TExprWordKind::LeftBracket))
        throw EParserException(ErrorPrefix + t->Name() + " is an unknown function");
      if (IsKind(t, TExprWordKind::LeftBracket) &&
          (!next || IsKind(next, TExprWordKind::RightBracket)))
        throw EParserException(ErrorPrefix + "Empty brackets ()");
      if (IsKind(t, TExprWordKind::RightBracket) && IsKind(next, TExprWordKind::LeftBracket))
        throw EParserException(ErrorPrefix + "Missing operand between )(");
      if (IsKind(t, TExprWordKind::RightBracket) && IsOperand(next))
        throw EParserException(ErrorPrefix + "Missing operand between ) and constant/variable");
      if (IsKind(t, TExprWordKind::LeftBracket) && IsOperand(prev))
        throw EParserException(ErrorPrefix + "Missing operand between constant/variable and (");
      // "x^2" switches to the integer power word "^@"; "x^2.0" keeps "^" because its literal has a
      // decimal separator.
      if (t->Name() == "^" && intPower && dynamic_cast<TFloatTypeConstant*>(next) &&
          next->Name().find(parser_.decimalSeparator_) == std::string::npos)
        t = intPower;
      out.push_back(t);
      ++i;
    }
    tokens_ = std::move(out);
  }

  // Binds string operands to the string function before them or to a comparison with
  // the string after them, right to left.
  void BindStrings() {
    // Rebinding shortens the token list, so n is read again on each step.
    for (int p = static_cast<int>(tokens_.size()) - 1; p >= 0; --p) {
      if (tokens_[p]->GetKind() != TExprWordKind::String || !tokens_[p]->IsOperand()) continue;
      int n = static_cast<int>(tokens_.size());
      // f('a') becomes one bound word; f('a','b') becomes one word bound to both strings. Any
      // other form after a string function is a syntax error.
      auto* function = p >= 2 ? dynamic_cast<TSimpleStringFunction*>(tokens_[p - 2]) : nullptr;
      if (function && !function->IsBound() && IsKind(tokens_[p - 1], TExprWordKind::LeftBracket)) {
        std::string first = tokens_[p]->GetAsString();
        if (p + 1 < n && IsKind(tokens_[p + 1], TExprWordKind::RightBracket)) {
          tokens_[p - 2] = Own(function->Bind(first, {}, false));
          tokens_.erase(tokens_.begin() + (p - 1), tokens_.begin() + (p + 2));
        } else if (p + 3 < n && IsKind(tokens_[p + 1], TExprWordKind::Separator) &&
                   IsStringOperand(tokens_[p + 2]) &&
                   IsKind(tokens_[p + 3], TExprWordKind::RightBracket)) {
          tokens_[p - 2] = Own(function->Bind(first, tokens_[p + 2]->GetAsString(), true));
          tokens_.erase(tokens_.begin() + (p - 1), tokens_.begin() + (p + 4));
        } else {
          SyntaxError();
        }
        // Moves on from the function's position, to the left of the removed tokens.
        p -= 2;
        continue;
      }
      // 'a' op 'b' becomes a single comparison word; the operator must be a string comparison.
      if (p + 2 < n && IsStringOperand(tokens_[p + 2])) {
        TExprWord* op = tokens_[p + 1];
        if (!TLogicalStringOper::IsStringComparison(op->Name()))
          throw EParserException(op->Name() + " is not a valid string operand");
        tokens_[p] = Own(std::make_unique<TLogicalStringOper>(op->Name(), tokens_[p]->GetAsString(),
                                                              tokens_[p + 2]->GetAsString()));
        tokens_.erase(tokens_.begin() + (p + 1), tokens_.begin() + (p + 3));
      }
    }
  }

  static bool IsStringOperand(const TExprWord* w) {
    return w->IsOperand() && w->GetKind() == TExprWordKind::String;
  }

  // --- Tree -----------------------------------------------------------------------------

  void MatchBrackets() {
    // match_ pairs each bracket's index with its partner and holds -1 for every other token.
    match_.assign(tokens_.size(), -1);
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(tokens_.size()); ++i) {
      if (IsKind(tokens_[i], TExprWordKind::LeftBracket)) open.push_back(i);
      if (IsKind(tokens_[i], TExprWordKind::RightBracket)) {
        if (open.empty()) throw EParserException("Unequal brackets");
        match_[open.back()] = i;
        match_[i] = open.back();
        open.pop_back();
      }
    }
    if (!open.empty()) throw EParserException("Unequal brackets");
  }

  int NewNode(TExprWord* word) {
    nodes_.push_back(Node{word});
    return static_cast<int>(nodes_.size()) - 1;
  }

  void AddArg(int node, int arg) {
    Node& n = nodes_[node];
    // Exceeding MaxArg throws here; CheckArguments later catches too few.
    if (n.argCount == MaxArg) throw EParserException("Too many arguments");
    n.args[n.argCount++] = arg;
    n.height = std::max(n.height, nodes_[arg].height + 1);
    if (n.height > MaxDepth) TooDeep();
  }

  [[noreturn]] static void TooDeep() {
    throw EParserException(ErrorPrefix + "Expression is nested too deeply");
  }

  [[noreturn]] static void TooLong() {
    throw EParserException(ErrorPrefix + "Expression is too long");
  }

  // Skips a bracketed group: the index after it.
  int Skip(int i) const {
    return IsKind(tokens_[i], TExprWordKind::LeftBracket) ? match_[i] + 1 : i + 1;
  }

  // A string left over after BindStrings is not a valid leaf. A variable without a value pointer
  // is unbound. A lone operator such as "+" is a syntax error.
  int Leaf(TExprWord* word) {
    if (word->IsOperand()) {
      if (word->GetKind() == TExprWordKind::String) SyntaxError();
      if (!word->GetValuePtr())
        throw EParserException(ErrorPrefix + word->Name() + " is an unbound variable");
    } else if (!word->IsFunction()) {
      SyntaxError();
    }
    return NewNode(word);
  }

  // The end of an operator's right operand: the next operator at depth 0 that binds no
  // tighter than it.
  int RunEnd(int from, int end, int precedence) const {
    // A precedence value at least as large ends the run, so equal operators associate left:
    // "a-b-c" gives "b" here and then (a-b)-c in BuildRest.
    int j = from;
    while (j < end) {
      TExprWord* w = tokens_[j];
      if (w->IsOperator() && w->GetPrecedence() >= precedence) break;
      j = Skip(j);
    }
    return j;
  }

  int Build(int begin, int end, int depth) {
    if (depth > MaxDepth) TooDeep();
    // Strips only brackets that pair with each other: "((a+b))" becomes "a+b", but "(a)+(b)" is
    // left alone because its first bracket closes before the end.
    while (end - begin >= 2 && IsKind(tokens_[begin], TExprWordKind::LeftBracket) &&
           match_[begin] == end - 1) {
      ++begin;
      --end;
    }
    if (begin >= end) SyntaxError();
    if (end - begin == 1) return Leaf(tokens_[begin]);

    int i = begin;
    while (i < end && !tokens_[i]->IsFunction()) i = Skip(i);
    if (i >= end) SyntaxError();
    TExprWord* word = tokens_[i];
    if (!word->IsOperator()) {
      // Nothing may stand before a function: two operands in a row.
      if (i > begin) SyntaxError();
      int node = NewNode(word);
      int pos = i + 1;
      if (pos < end && IsKind(tokens_[pos], TExprWordKind::LeftBracket)) {
        BuildArguments(node, pos + 1, match_[pos], depth);
        pos = match_[pos] + 1;
      }
      return BuildRest(node, pos, end, depth);
    }
    // Everything before the operator is its left operand. "-@x" has none, and for "a+b*c" the left
    // operand is "a" while RunEnd gives "b*c" to the right.
    int left = i > begin ? Build(begin, i, depth + 1) : -1;
    int node = NewNode(word);
    if (left >= 0) AddArg(node, left);
    int pos = BuildRightOperand(node, i + 1, end, depth);
    return BuildRest(node, pos, end, depth);
  }

  // Splits the bracket's contents at depth-0 separators. An empty slice, as in "f(a,)", fails in
  // Build.
  void BuildArguments(int node, int begin, int end, int depth) {
    int start = begin;
    for (int j = begin; j <= end;) {
      if (j == end || IsKind(tokens_[j], TExprWordKind::Separator)) {
        AddArg(node, Build(start, j, depth + 1));
        start = ++j;
        continue;
      }
      j = Skip(j);
    }
  }

  int BuildRightOperand(int node, int from, int end, int depth) {
    int runEnd = RunEnd(from, end, nodes_[node].word->GetPrecedence());
    if (runEnd > from) AddArg(node, Build(from, runEnd, depth + 1));
    return runEnd;
  }

  // Operators after a finished tree take it as their first argument, left to right.
  int BuildRest(int tree, int pos, int end, int depth) {
    while (pos < end) {
      TExprWord* word = tokens_[pos];
      if (!word->IsOperator()) SyntaxError();
      // Each operator of the chain puts the tree so far one level deeper.
      if (nodes_[tree].height >= MaxDepth) TooLong();
      int node = NewNode(word);
      AddArg(node, tree);
      pos = BuildRightOperand(node, pos + 1, end, depth);
      tree = node;
    }
    return tree;
  }

  // "a+" builds a '+' node with one argument and fails here.
  void CheckArguments() const {
    for (const Node& n : nodes_)
      if (n.argCount < n.word->GetArgCount())
        throw EParserException(ErrorPrefix +
                               "Syntax error: function or operand has too few arguments");
  }

  // --- Folding and the chain ------------------------------------------------------------

  bool IsVarying(int node) const {
    const Node& n = nodes_[node];
    if (n.word->IsVarying()) return true;
    for (int k = 0; k < n.argCount; ++k)
      if (IsVarying(n.args[k])) return true;
    return false;
  }

  // A non-varying sub-tree is evaluated once at compile time and replaced by a constant. Operand
  // leaves are left as they are.
  void Fold(int node) {
    Node& n = nodes_[node];
    if (n.word->IsOperand()) return;
    if (IsVarying(node)) {
      for (int k = 0; k < n.argCount; ++k) Fold(nodes_[node].args[k]);
      return;
    }
    // Evaluate the sub-tree once; a failing operation fails the compilation.
    std::vector<TExprRec> records;
    // The exact reserve keeps the vector from reallocating, since Args hold pointers into earlier
    // records' Res.
    records.reserve(static_cast<size_t>(CountRecords(node)));
    Append(node, records, nullptr);
    PrepareRecords(records.data(), records.data() + records.size());
    RunRecords(records.data(), records.data() + records.size());
    // In post-order the last record is the sub-tree's root.
    float value = records.back().Res;
    std::string text = FloatText(value);
    // A Boolean result stays a Boolean constant, so it keeps its kind.
    TExprWord* constant = n.word->GetKind() == TExprWordKind::Boolean
                              ? Own(std::make_unique<TBooleanConstant>(text, value))
                              : Own(std::make_unique<TFloatTypeConstant>(text, value));
    // The old children stay in nodes_ but are no longer reached from the tree.
    nodes_[node] = Node{constant};
  }

  int CountRecords(int node) const {
    const Node& n = nodes_[node];
    if (n.word->IsOperand()) return 0;
    int count = 1;
    for (int k = 0; k < n.argCount; ++k) count += CountRecords(n.args[k]);
    return count;
  }

  // Appends the records of a sub-tree in post-order; the address of its value.
  // Operand arguments are noted in operands when it is given.
  float* Append(int node, std::vector<TExprRec>& records,
                std::vector<TExprChain::OperandRef>* operands) {
    const Node& n = nodes_[node];
    // Each Args entry points either at an operand's value or at the Res of an earlier record.
    if (n.word->IsOperand()) return n.word->GetValuePtr();
    TExprRec rec;
    rec.Oper = n.word->Routine();
    rec.Word = n.word;
    for (int k = 0; k < n.argCount; ++k) rec.Args[k] = Append(n.args[k], records, operands);
    int index = static_cast<int>(records.size());
    for (int k = 0; operands && k < n.argCount; ++k) {
      TExprWord* arg = nodes_[n.args[k]].word;
      // Notes the record, the argument slot and the operand word for the chain.
      if (arg->IsOperand()) operands->push_back({index, k, arg});
    }
    records.push_back(rec);
    return &records.back().Res;
  }

  void Linearise(int root) {
    std::vector<TExprRec>& records = chain_.records_;
    const Node& n = nodes_[root];
    // A line that is a single operand, such as "x", gets one CopyOperand record, so the chain
    // still yields a result.
    if (n.word->IsOperand()) {
      TExprRec rec;
      rec.Oper = CopyOperand;
      rec.Word = n.word;
      rec.Args[0] = n.word->GetValuePtr();
      records.push_back(rec);
      chain_.operands_.push_back({0, 0, n.word});
      chain_.copyOnly_ = true;
    } else {
      // Reserved for the same reason as in Fold: records point at each other's Res.
      records.reserve(static_cast<size_t>(CountRecords(root)));
      Append(root, records, &chain_.operands_);
    }
    chain_.Prepare();
  }

  TCustomExpressionParser& parser_;
  std::string text_;
  std::string source_;
  TExprChain& chain_;
  TExprCollection tokens_;
  std::vector<int> match_;
  std::vector<Node> nodes_;
};

bool TCustomExpressionParser::Compile(const std::string& text) {
  std::string source = Trim(text);
  // A blank line returns false and leaves the current chain in place.
  if (source.empty()) return false;
  auto chain = std::make_unique<TExprChain>();
  // The compiler works on the lower-cased text and quotes the trimmed line in its messages. An
  // exception leaves chain_ and current_ unchanged.
  Compiler(*this, LowerCase(source), source, *chain).Run();
  chain_ = std::move(chain);
  current_ = chain_.get();
  return true;
}
