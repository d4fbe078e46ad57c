# The LLVM linker where it is installed: it links a test program in a fifth of the default
# linker's time, and the tree links some 130 programs.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld K70_HAVE_LLD)
if(K70_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
