#!/usr/bin/perl
# No text a person reads escapes tr(): every string literal of the given
# source folders that reads as words (a capitalised word, words with a
# blank between them, a sentence) must be the text of tr(), translate()
# or QT_TRANSLATE_NOOP(), or be listed as a text that is not the user's to
# read (setting keys, font families, file names) in the allowed list.
# Usage: check-literals.pl ALLOWED_LIST DIR...
use strict;
use warnings;

my ($allowedList, @dirs) = @ARGV;
die "usage: check-literals.pl ALLOWED_LIST DIR...\n" unless $allowedList && @dirs;
my %allowed;
open(my $list, '<', $allowedList) or die "check-literals: cannot read $allowedList: $!\n";
while (my $line = <$list>) {
  chomp $line;
  next if $line =~ /^\s*(#|$)/;
  $allowed{$line} = 0;
}
close $list;

# The sources under the folders (builtins only: perl-base has no File::Find).
my @files;
sub walk {
  my ($dir) = @_;
  opendir(my $handle, $dir) or die "check-literals: cannot read $dir: $!\n";
  for my $name (sort grep { !/^\./ } readdir $handle) {
    my $path = "$dir/$name";
    if (-d $path) { walk($path); }
    elsif ($name =~ /\.(cpp|h)$/) { push @files, $path; }
  }
  closedir $handle;
}
walk($_) for @dirs;

# A literal that reads as words.
sub wordy {
  my ($text) = @_;
  return 0 unless $text =~ /[A-Za-z]{2}/;
  return 0 if $text =~ /[{}]|<\/?[a-z]+[ >]/;            # style sheets, markup
  return 1 if $text =~ /^[A-Z][a-z]+$/;                # Bold
  return 1 if $text =~ /[A-Za-z][,.;:!?]?\s+[A-Za-z%]/;  # Save As, Cannot open %1
  return 1 if $text =~ /[a-z]{2}[.:?!]$/;               # sentences
  return 0;
}

my $failures = 0;
for my $file (sort @files) {
  open(my $in, '<', $file) or die "check-literals: cannot read $file: $!\n";
  local $/;
  my $source = <$in>;
  close $in;
  # Comments go; literals are kept whole.
  my $code = '';
  while ($source =~ /\G(?:("(?:[^"\\\n]|\\.)*")|('(?:[^'\\\n]|\\.)*')|(\/\/[^\n]*)|(\/\*.*?\*\/)|(R"(\w*)\(.*?\)\6")|([^"'\/R]+|.))/gsc) {
    if (defined $3 || defined $4) { my $c = $3 // $4; $c =~ s/[^\n]/ /g; $code .= $c; }
    else { $code .= $&; }
  }
  my $line = 1;
  my $translated = 0;  # the literal before, for the pieces of a literal split over lines
  pos($code) = 0;
  while ($code =~ /("(?:[^"\\\n]|\\.)*")|(\n)/g) {
    if (defined $2) { $line++; next; }
    my $literal = $1;
    my $text = substr($literal, 1, -1);
    my $before = substr($code, 0, $-[1]);
    if ($before =~ /"\s*$/) {
      next if $translated;
    } else {
      $translated = $before =~ /\b(?:tr|QT_TR_NOOP)\(\s*$/ ||
                    $before =~ /\b(?:translate|QT_TRANSLATE_NOOP)\(\s*"[^"]*"\s*,\s*$/;
      next if $translated;
    }
    next unless wordy($text);
    next if $before =~ /#\s*include\s*$/;
    next if $before =~ /\b(?:translate|QT_TRANSLATE_NOOP)\(\s*$/;  # the context
    if (exists $allowed{$text}) { $allowed{$text}++; next; }
    print "$file:$line: $literal is not in tr()\n";
    $failures++;
  }
}
for my $text (sort keys %allowed) {
  next if $allowed{$text};
  print "check-literals: \"$text\" is allowed but no longer used; take it off $allowedList\n";
  $failures++;
}
if ($failures) {
  print "check-literals: $failures texts outside tr()\n";
  exit 1;
}
print "check-literals: every text of ", scalar(@files), " files is in tr() or allowed\n";
