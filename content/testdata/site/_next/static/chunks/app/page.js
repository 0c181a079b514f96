(self.webpackChunk=self.webpackChunk||[]).push([[2],{2:function(){console.log("page")}}]);
